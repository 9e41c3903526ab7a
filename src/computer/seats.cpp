/*
 * Keeps the computer players and links them to the game. The free functions pass each event to the
 * one active `ComputerSeats`, or do nothing when there is none; it updates what the seats know and
 * then tells the strategy. Questions travel the other way, through the answerers registered by
 * `seat`, so seating has to come before the deal or a seat's cards are ignored. Callbacks set in
 * `seatsTap` hear of an event after the seats have taken it in.
 */
#include "computer/seats.h"

#include "board/board.h"
#include "table/answers.h"

namespace {

// Not owned: the constructor points it at the newest object and the destructor clears it. Null
// means that no computers play.
ComputerSeats* active = nullptr;

const char* const kSurnames[7] = {"", "Bramley", "Vane", "Tully", "Kendall", "Fairfax", "Ashby"};

constexpr int kMostComputers = 6;

// Kept apart from every seed a seat's turn is played with.
constexpr std::uint64_t kSeatingDraw = 0x5ea7;

}  // namespace

SeatsTap seatsTap;

// Takes either a count, "3" giving three sharp computers, or a list such as "sharp,casual".
// `problem` is written only on failure, and `styles` may then hold the words read before the bad
// one, so use it only when the result is true.
bool parseComputers(const std::string& text, std::vector<Style>& styles, std::string& problem) {
    styles.clear();
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        // `std::stoi` throws on a number too large for an int, so text of three or more digits is
        // turned into 7 instead, which the range check refuses.
        const int count = text.size() > 2 ? kMostComputers + 1 : std::stoi(text);
        if (count < 1 || count > kMostComputers) {
            problem = "--computer takes 1 to 6 computers, not " + text;
            return false;
        }
        styles.assign(static_cast<size_t>(count), Style::Sharp);
        return true;
    }
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // At the last word `comma` is npos, and the length then runs past the end, which `substr`
        // cuts to the rest of the text. Empty text or a trailing comma gives an empty word, which
        // is refused.
        const std::string word = text.substr(start, comma - start);
        if (word == "sharp") {
            styles.push_back(Style::Sharp);
        } else if (word == "casual") {
            styles.push_back(Style::Casual);
        } else {
            problem = "--computer takes sharp and casual, comma-separated, or a number";
            return false;
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (styles.size() > static_cast<size_t>(kMostComputers)) {
        problem = "--computer takes 1 to 6 computers";
        return false;
    }
    return true;
}

std::string computerName(int suspect) {
    return std::string("Bot-") + (suspect >= 1 && suspect <= 6 ? kSurnames[suspect] : "");
}

ComputerSeats::ComputerSeats(std::vector<Style> styles, unsigned seed, const Board& board,
                             Answerers& answerers)
    : styles_(std::move(styles)), seed_(seed), board_(board), answerers_(answerers) {
    active = this;
}

// The registered answerers capture `this`, so they are withdrawn before the object goes; a
// question put to one afterwards would reach a dead object. If a newer object has become active,
// it is left in place.
ComputerSeats::~ComputerSeats() {
    for (const auto& seat : seats_) {
        answerers_.set(seat.first, nullptr);
    }
    if (active == this) {
        active = nullptr;
    }
}

// Seats the styles in order, each on a suspect drawn from those still free, and returns the
// suspects in that order. `taken` is indexed by suspect, 1 to 6. When places run out the remaining
// styles go unseated, so the result can be shorter than `styles_`.
std::vector<int> ComputerSeats::seat(const bool taken[7]) {
    Dice dice(Dice::mix(seed_, kSeatingDraw));
    std::vector<int> seated;
    for (Style style : styles_) {
        std::vector<int> free;
        for (int suspect = 1; suspect <= 6; ++suspect) {
            if (!taken[suspect] && seats_.count(suspect) == 0) {
                free.push_back(suspect);
            }
        }
        if (free.empty()) {
            break;
        }
        const int suspect = free[static_cast<size_t>(dice.below(static_cast<int>(free.size())))];
        // Entered before the next style is drawn for, since the search for free suspects looks in
        // `seats_` to avoid giving one place twice.
        seats_.emplace(suspect, Seat(suspect, style));
        seated.push_back(suspect);
        answerers_.set(suspect,
                       [this, suspect](const Asked& asked) { return answer(suspect, asked); });
    }
    return seated;
}

std::string ComputerSeats::answer(int suspect, const Asked& asked) {
    // `at` throws for a suspect with no seat, but answerers are registered only for suspects
    // already in `seats_`.
    Seat& seat = seats_.at(suspect);
    return seat.strategy.answer(asked, SeatView{seat.knows, seat.sight, board_, seat.rivals});
}

bool ComputerSeats::guesses(int suspect) const {
    auto seat = seats_.find(suspect);
    return seat != seats_.end() && seat->second.strategy.guessing();
}

Style ComputerSeats::styleOf(int suspect) const {
    return seats_.at(suspect).strategy.style();
}

void ComputerSeats::giveCards(int suspect, const OwnCards& cards) {
    auto seat = seats_.find(suspect);
    if (seat != seats_.end()) {
        seat->second.knows.takeDeal(cards);
        if (seatsTap.cards != nullptr) {
            seatsTap.cards(suspect, cards);
        }
    }
}

void ComputerSeats::turnStarts(int suspect) {
    // Counted for people's turns too, before the seat is looked up, so the count mixed into a
    // seat's seed differs on each of its turns: suspect 3 on the seventh turn mixes in 3 and 7.
    ++turns_;
    auto seat = seats_.find(suspect);
    if (seat != seats_.end()) {
        // Clears the roll of an earlier turn, so that it is not taken for this turn's before
        // `dieRolled` brings a new one.
        seat->second.sight.die = 0;
        const std::uint64_t seed = Dice::mix(seed_, static_cast<std::uint64_t>(suspect),
                                             static_cast<std::uint64_t>(turns_));
        seat->second.strategy.startTurn(seed);
        if (seatsTap.turnStarts != nullptr) {
            seatsTap.turnStarts(suspect, seed, board_, answerers_);
        }
    }
}

void ComputerSeats::menuShown(int suspect, const MenuSeen& menu) {
    auto seat = seats_.find(suspect);
    if (seat == seats_.end()) {
        return;
    }
    SeatSight& sight = seat->second.sight;
    sight.menu = menu;
    const int room =
        inPlayingArea(menu.at.x, menu.at.y) ? board_[menu.at.x][menu.at.y].roomNumber() : 0;
    // Added only when the room changes, so several menus in one room leave one entry: rooms 2, 2,
    // 5, 2 are kept as 2, 5, 2. The casual strategy reads the last entry as the room it has just
    // come from.
    if (room != 0 && (sight.roomsStoodIn.empty() || sight.roomsStoodIn.back() != room)) {
        sight.roomsStoodIn.push_back(room);
    }
    seat->second.strategy.menuShown(menu);
    if (seatsTap.menu != nullptr) {
        seatsTap.menu(suspect, menu);
    }
}

void ComputerSeats::dieRolled(int suspect, int value) {
    auto seat = seats_.find(suspect);
    if (seat != seats_.end()) {
        seat->second.sight.die = value;
        if (seatsTap.die != nullptr) {
            seatsTap.die(suspect, value);
        }
    }
}

void ComputerSeats::suggestionMade(const SuggestionSeen& suggestion) {
    // Each seat is told, the suggester's own included; `Rivals::see` drops a seat's own
    // suggestions.
    for (auto& seat : seats_) {
        seat.second.knows.see(suggestion);
        seat.second.rivals.see(suggestion);
    }
    if (seatsTap.suggestion != nullptr) {
        seatsTap.suggestion(suggestion);
    }
}

void ComputerSeats::playerOut(int suspect) {
    for (auto& seat : seats_) {
        seat.second.rivals.out(suspect);
    }
    if (seatsTap.out != nullptr) {
        seatsTap.out(suspect);
    }
}

bool isComputerSeat(int suspect) {
    return active != nullptr && active->isSeated(suspect);
}

bool computerStyle(int suspect, Style& style) {
    // Checked first because `styleOf` throws for a suspect without a seat. On false, `style` is
    // left as it was.
    if (!isComputerSeat(suspect)) {
        return false;
    }
    style = active->styleOf(suspect);
    return true;
}

void seatsGetCards(int suspect, const OwnCards& cards) {
    if (active != nullptr) {
        active->giveCards(suspect, cards);
    }
}

void seatsSeeTurnStart(int suspect) {
    if (active != nullptr) {
        active->turnStarts(suspect);
    }
}

void seatsSeeMenu(int suspect, const MenuSeen& menu) {
    if (active != nullptr) {
        active->menuShown(suspect, menu);
    }
}

void seatsSeeDie(int suspect, int value) {
    if (active != nullptr) {
        active->dieRolled(suspect, value);
    }
}

void seatsSeeSuggestion(const SuggestionSeen& suggestion) {
    if (active != nullptr) {
        active->suggestionMade(suggestion);
    }
}

void seatsSeeOut(int suspect) {
    if (active != nullptr) {
        active->playerOut(suspect);
    }
}

bool computerGuesses(int suspect) {
    return active != nullptr && active->guesses(suspect);
}
