/*
 * Gathers game text, colours and clears in the order written and hands them on in large pieces.
 * Characters land in the staging area, drain() passes them to the writer of the mode, and what is
 * to leave collects in pending_ until flushPending() sends it to the string or the handle. Methods
 * that change state drain first, since staged text belongs to the state before the change. Silence
 * drops text at drain() when there is no model, while a model goes on taking it.
 */
#include "console/screenbuffer.h"

#include "platform/output.h"

namespace {

std::variant<StreamWriter, ModelWriter, TranscriptWriter> writerFor(ScreenMode mode,
                                                                    Charset charset) {
    switch (mode) {
        case ScreenMode::Model:
            return ModelWriter(charset);
        case ScreenMode::Transcript:
            return TranscriptWriter();
        case ScreenMode::Stream:
            break;
    }
    return StreamWriter(charset);
}

}  // namespace

ScreenBuffer::ScreenBuffer(ScreenMode mode, platform::Handle out, Charset charset)
    : mode_(mode),
      charset_(charset),
      modelled_(mode == ScreenMode::Model),
      writer_(writerFor(mode, charset)),
      out_(out) {
    pending_.reserve(1 << 16);
    // With this put area set, the stream stores characters here directly and calls overflow() once
    // the 4096 bytes are full.
    setp(staging_, staging_ + kStagingSize);
}

ScreenBuffer::ScreenBuffer(ScreenMode mode, std::string* sink, Charset charset)
    : mode_(mode),
      charset_(charset),
      modelled_(mode == ScreenMode::Model),
      writer_(writerFor(mode, charset)),
      sink_(sink) {
    pending_.reserve(1 << 12);
    setp(staging_, staging_ + kStagingSize);
}

ScreenBuffer::~ScreenBuffer() {
    // A model's last frame is not painted: by now the terminal has been given
    // back, and the alternate screen it would go to is gone.
    if (!modelled_) {
        flushPending();
    }
}

// Draining first makes these bytes follow the text staged before them. While silent they are
// dropped in model mode too, since they go to pending_ and not into the picture.
void ScreenBuffer::writeRaw(std::string_view bytes) {
    drain();
    if (silent_) {
        return;
    }
    pending_.append(bytes);
    handOnIfLarge();
}

// The bound is tested after an append, so pending_ can pass 65536 by the length of the last one.
void ScreenBuffer::handOnIfLarge() {
    if (!modelled_ && pending_.size() >= kPendingBound) {
        flushPending();
    }
}

void ScreenBuffer::setColours(int attribute) {
    drain();
    // Keeps the low 16 bits: 0x1001F becomes 0x001F. It is stored even while output is dropped, so
    // a clear after the silence uses the colours set last.
    attribute_ = attribute & 0xFFFF;
    if (!dropping()) {
        std::visit([&](auto& writer) { writer.colours(attribute_, pending_); }, writer_);
        handOnIfLarge();
    }
}

void ScreenBuffer::clear() {
    drain();
    ++clears_;
    if (!dropping()) {
        const std::function<void()> between = [this] { handOnIfLarge(); };
        std::visit([&](auto& writer) { writer.clear(attribute_, pending_, between); }, writer_);
        handOnIfLarge();
    }
}

void ScreenBuffer::assumeShown(int attribute) {
    drain();
    attribute_ = attribute & 0xFFFF;
    if (auto* stream = std::get_if<StreamWriter>(&writer_)) {
        stream->assumeShown(attribute_);
    }
}

void ScreenBuffer::resize(int width, int height) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->resize(width, height);
    }
}

void ScreenBuffer::assumeCleared(int attribute) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->assumeCleared(attribute);
    }
}

void ScreenBuffer::moveView(ViewMove move) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->moveView(move);
    }
}

void ScreenBuffer::setCapabilities(const TerminalCaps& caps) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->setCapabilities(caps);
    }
}

void ScreenBuffer::setStatusLine(const std::string& line) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->setStatus(line);
    }
}

void ScreenBuffer::setNote(const std::string& line) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->setNote(line);
    }
}

void ScreenBuffer::setClassic(bool classic) {
    drain();
    classic_ = classic;
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->setAids(!classic);
    }
}

void ScreenBuffer::keepInView(size_t line) {
    drain();
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->keepInView(line);
    }
}

// Both screens are drained so that staged text reaches its own model before the copy. The model is
// copied when both have one; colours, silence and the classic setting are taken either way.
// setClassic() is called instead of a plain assignment because it also passes the setting to this
// screen's model writer.
void ScreenBuffer::copyPicture(ScreenBuffer& from) {
    drain();
    from.drain();
    auto* mine = std::get_if<ModelWriter>(&writer_);
    auto* theirs = std::get_if<ModelWriter>(&from.writer_);
    if (mine != nullptr && theirs != nullptr) {
        mine->model() = theirs->model();
    }
    attribute_ = from.attribute_;
    silent_ = from.silent_;
    setClassic(from.classic_);
}

bool ScreenBuffer::showWarning(std::string_view line) {
    auto* model = std::get_if<ModelWriter>(&writer_);
    if (model == nullptr) {
        flushPending();
        return false;
    }
    drain();
    ScreenModel& picture = model->model();
    // Ends a half-written line first; at column 0 a line end would leave an empty row above the
    // warning.
    if (picture.column() > 0) {
        picture.lineEnd();
    }
    for (char c : line) {
        picture.put(static_cast<unsigned char>(c));
    }
    picture.lineEnd();
    return true;
}

ScreenModel* ScreenBuffer::echoModel() {
    drain();
    auto* model = std::get_if<ModelWriter>(&writer_);
    return model != nullptr && !silent_ ? &model->model() : nullptr;
}

// Drains under the old setting: text staged before a silence is still passed on, and text staged
// during one is still dropped where there is no model. The writer hears of the end on a change
// from silent to not silent, not on a repeated call.
void ScreenBuffer::setSilent(bool silent) {
    drain();
    if (silent_ && !silent) {
        std::visit([](auto& writer) { writer.silenceEnded(); }, writer_);
    }
    silent_ = silent;
}

const std::string& ScreenBuffer::pending() {
    drain();
    return pending_;
}

// Resetting the put area also discards the staged text when it is being dropped.
void ScreenBuffer::drain() {
    if (!dropping()) {
        std::visit([&](auto& writer) { writer.text(pbase(), pptr(), pending_); }, writer_);
    }
    setp(staging_, staging_ + kStagingSize);
}

// drain() empties the staging area, which makes room for the character that did not fit. Given eof
// there is nothing to store, and not_eof() returns a value that does not read as failure.
ScreenBuffer::int_type ScreenBuffer::overflow(int_type ch) {
    drain();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    handOnIfLarge();
    return traits_type::not_eof(ch);
}

int ScreenBuffer::sync() {
    // A stream flush does not write: the screen leaves in one piece when the
    // game next waits for the keyboard.
    return 0;
}

namespace {

// Terminals that know synchronized output show a batch at once; others
// ignore these.
constexpr std::string_view kBeginBatch = "\x1b[?2026h";
constexpr std::string_view kEndBatch = "\x1b[?2026l";

}  // namespace

void ScreenBuffer::flushPending() {
    drain();
    if (silent_) {
        return;  // what was written before the silence leaves after it
    }
    // A model is painted here and not at each change, so several changes between two flushes cost
    // one painting.
    if (auto* model = std::get_if<ModelWriter>(&writer_)) {
        model->paint(pending_);
    }
    if (pending_.empty()) {
        return;
    }
    const bool batch = mode_ != ScreenMode::Transcript;
    const std::string_view begin = batch ? kBeginBatch : std::string_view();
    const std::string_view end = batch ? kEndBatch : std::string_view();
    if (sink_ != nullptr) {
        sink_->append(begin);
        sink_->append(pending_);
        sink_->append(end);
    } else if (out_ != platform::kNoHandle) {
        platform::OutputPiece pieces[3] = {{begin.data(), begin.size()},
                                           {pending_.data(), pending_.size()},
                                           {end.data(), end.size()}};
        // A failure means the terminal is gone: nobody is left to show it to.
        platform::writeAllPieces(out_, pieces, 3);
    }
    // The batch markers count as well: 100 pending bytes add 116 with the two 8-byte markers, and
    // 100 in a transcript, which has none.
    bytesFlushed_ += static_cast<long long>(begin.size() + pending_.size() + end.size());
    ++writesMade_;
    pending_.clear();
}

int ScreenBuffer::columns() const {
    const auto* model = std::get_if<ModelWriter>(&writer_);
    return model != nullptr ? model->width() : 0;
}

int ScreenBuffer::rows() const {
    const auto* model = std::get_if<ModelWriter>(&writer_);
    return model != nullptr ? model->height() : 0;
}

bool aidsShown(const ScreenBuffer& screen) {
    return screen.mode() == ScreenMode::Model && !screen.classic();
}
