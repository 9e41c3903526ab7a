/*
 * Connects the computer seats to a game: reads which computers were asked for, seats them, and
 * turns what the table shows into what each seat knows. seat registers a callback per suspect, so
 * a question put to that suspect comes to answer, which hands the strategy a view of the seat's
 * notebook, sight and rivals. Events arrive through the free functions at the end, which do
 * nothing when the table has no computers. Each event updates the seats first and then calls the
 * tap's hook, if set.
 */
#include "computer/players.h"

#include "board/board.h"
#include "cards/suspects.h"
#include "table/answers.h"
#include "table/table.h"

namespace {

constexpr int kMostComputers = 6;

// Kept apart from every seed a seat's turn is played with.
constexpr std::uint64_t kSeatingDraw = 0x5ea7;

}  // namespace

// A seam for the computers' benchmark, unset in the game.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
ComputersTap computersTap;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

bool parseComputers(const std::string& text, std::vector<Style>& styles, std::string& problem) {
    styles.clear();
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        // More than two digits count as 7 and so are refused below, which keeps std::stoi from
        // throwing on a number too large for int.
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
        // Without a further comma the length is still huge and substr cuts it at the end of the
        // text. An empty text or a trailing comma, as in "sharp,", gives an empty word, which is
        // refused.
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
    const SuspectFacts* facts = suspectFacts(suspect);
    // A suspect without facts gives just "Bot-".
    return std::string("Bot-") + (facts != nullptr ? facts->surname : "");
}

ComputerPlayers::ComputerPlayers(std::vector<Style> styles, unsigned seed, const Board& board,
                                 Table& table)
    : styles_(std::move(styles)),
      seed_(seed),
      board_(board),
      table_(table),
      answerers_(table.answerers()) {
    table_.setComputers(this);
}

ComputerPlayers::~ComputerPlayers() {
    // The callbacks hold this object's address, so they must be gone before it is.
    for (const auto& seat : seats_) {
        answerers_.set(seat.first, nullptr);
    }
    if (table_.computers() == this) {
        table_.setComputers(nullptr);
    }
}

std::vector<int> ComputerPlayers::seat(const bool taken[7]) {
    // The dice start from the game's seed on each call, so the same seed, styles and taken
    // suspects seat the computers alike.
    Dice dice(Dice::mix(seed_, kSeatingDraw));
    std::vector<int> seated;
    for (Style style : styles_) {
        std::vector<int> free;
        for (int suspect = 1; suspect <= 6; ++suspect) {
            // Built again for each computer, because the one seated just before has used up a
            // suspect.
            if (!taken[suspect] && seats_.count(suspect) == 0) {
                free.push_back(suspect);
            }
        }
        // With no suspect free the remaining computers go unseated, and the list returned is
        // shorter than count().
        if (free.empty()) {
            break;
        }
        // With suspects 1 and 4 taken, free is {2, 3, 5, 6}, and a draw of 2 picks suspect 5.
        const int suspect = free[static_cast<size_t>(dice.below(static_cast<int>(free.size())))];
        seats_.emplace(suspect, Seat(suspect, style));
        seated.push_back(suspect);
        answerers_.set(suspect,
                       [this, suspect](const Asked& asked) { return answer(suspect, asked); });
    }
    return seated;
}

std::string ComputerPlayers::answer(int suspect, const Asked& asked) {
    // at() throws std::out_of_range for a suspect no computer plays.
    Seat& seat = seats_.at(suspect);
    return seat.strategy.answer(asked, PlayerView{seat.knows, seat.sight, board_, seat.rivals});
}

bool ComputerPlayers::guesses(int suspect) const {
    auto seat = seats_.find(suspect);
    return seat != seats_.end() && seat->second.strategy.guessing();
}

Style ComputerPlayers::styleOf(int suspect) const {
    return seats_.at(suspect).strategy.style();
}

void ComputerPlayers::giveCards(int suspect, const OwnCards& cards) {
    auto seat = seats_.find(suspect);
    if (seat != seats_.end()) {
        seat->second.knows.takeDeal(cards);
        if (computersTap.cards != nullptr) {
            computersTap.cards(suspect, cards);
        }
    }
}

void ComputerPlayers::turnStarts(int suspect) {
    // People's turns count too, so turns_ numbers the turns of the whole game and gives a seat a
    // different number for each of its turns.
    ++turns_;
    auto seat = seats_.find(suspect);
    if (seat != seats_.end()) {
        // Last turn's roll must not pass for one made this turn.
        seat->second.sight.die = 0;
        const std::uint64_t seed = Dice::mix(seed_, static_cast<std::uint64_t>(suspect),
                                             static_cast<std::uint64_t>(turns_));
        seat->second.strategy.startTurn(seed);
        if (computersTap.turnStarts != nullptr) {
            computersTap.turnStarts(suspect, seed, board_, answerers_);
        }
    }
}

void ComputerPlayers::menuShown(int suspect, const MenuSeen& menu) {
    auto seat = seats_.find(suspect);
    if (seat == seats_.end()) {
        return;
    }
    PlayerSight& sight = seat->second.sight;
    sight.menu = menu;
    // The board is indexed only inside the playing area; any other square counts as room 0, no
    // room.
    const int room =
        inPlayingArea(menu.at.x, menu.at.y) ? board_[menu.at.x][menu.at.y].roomNumber() : 0;
    // Repeated menus in one room add a single entry. Squares outside rooms are not recorded, so
    // rooms 3, 0, 3, 5, 3 are kept as 3, 5, 3.
    if (room != 0 && (sight.roomsStoodIn.empty() || sight.roomsStoodIn.back() != room)) {
        sight.roomsStoodIn.push_back(room);
    }
    seat->second.strategy.menuShown(menu);
    if (computersTap.menu != nullptr) {
        computersTap.menu(suspect, menu);
    }
}

void ComputerPlayers::dieRolled(int suspect, int value) {
    auto seat = seats_.find(suspect);
    if (seat != seats_.end()) {
        seat->second.sight.die = value;
        if (computersTap.die != nullptr) {
            computersTap.die(suspect, value);
        }
    }
}

void ComputerPlayers::suggestionMade(const SuggestionSeen& suggestion) {
    for (auto& seat : seats_) {
        // The suggester's own seat is told as well; its notebook compares the suggester with its
        // suspect to choose how to read the answer.
        seat.second.knows.see(suggestion);
        seat.second.rivals.see(suggestion);
    }
    if (computersTap.suggestion != nullptr) {
        computersTap.suggestion(suggestion);
    }
}

void ComputerPlayers::playerOut(int suspect) {
    for (auto& seat : seats_) {
        seat.second.rivals.out(suspect);
    }
    if (computersTap.out != nullptr) {
        computersTap.out(suspect);
    }
}

bool isComputerPlayer(const Table& table, int suspect) {
    const ComputerPlayers* computers = table.computers();
    return computers != nullptr && computers->isSeated(suspect);
}

bool computerStyle(const Table& table, int suspect, Style& style) {
    // Keeps styleOf from throwing for a person's suspect; style is then left as it was.
    if (!isComputerPlayer(table, suspect)) {
        return false;
    }
    style = table.computers()->styleOf(suspect);
    return true;
}

void computersGetCards(const Table& table, int suspect, const OwnCards& cards) {
    if (ComputerPlayers* computers = table.computers()) {
        computers->giveCards(suspect, cards);
    }
}

void computersSeeTurnStart(const Table& table, int suspect) {
    if (ComputerPlayers* computers = table.computers()) {
        computers->turnStarts(suspect);
    }
}

void computersSeeMenu(const Table& table, int suspect, const MenuSeen& menu) {
    if (ComputerPlayers* computers = table.computers()) {
        computers->menuShown(suspect, menu);
    }
}

void computersSeeDie(const Table& table, int suspect, int value) {
    if (ComputerPlayers* computers = table.computers()) {
        computers->dieRolled(suspect, value);
    }
}

void computersSeeSuggestion(const Table& table, const SuggestionSeen& suggestion) {
    if (ComputerPlayers* computers = table.computers()) {
        computers->suggestionMade(suggestion);
    }
}

void computersSeeOut(const Table& table, int suspect) {
    if (ComputerPlayers* computers = table.computers()) {
        computers->playerOut(suspect);
    }
}

bool computerGuesses(const Table& table, int suspect) {
    const ComputerPlayers* computers = table.computers();
    return computers != nullptr && computers->guesses(suspect);
}
