#pragma once

#include <functional>
#include <string>
#include <vector>

#include "seats/listener.h"
#include "seats/wire.h"

// A fresh folder under /tmp, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A blocking stream connection to a socket's path; -1 when it fails.
int connectSocket(const std::string& path);

// Frames read from `fd` until `done` says so or the connection ends; gives
// up after `seconds`, so that a fault fails the test instead of hanging it.
// `ended` tells whether the host closed.
std::vector<Frame> readFrames(int fd, FrameDecoder& decoder,
                              const std::function<bool(const std::vector<Frame>&)>& done,
                              bool* ended = nullptr, double seconds = 10);

// A seat's end of the socket, read as bytes come.
struct SeatEnd {
    explicit SeatEnd(const std::string& path);
    ~SeatEnd();
    SeatEnd(const SeatEnd&) = delete;
    SeatEnd& operator=(const SeatEnd&) = delete;
    void send(const std::string& bytes);
    // Takes what has come, without waiting.
    void take();
    bool has(FrameKind kind) const;

    int fd;
    FrameDecoder decoder{WireSide::Seat};
    std::vector<Frame> frames;
    bool ended = false;
    bool reading = true;  // false: a seat that has stopped reading
};

// Services the listener at the real time, polling its descriptors and those
// of `ends` (which take what comes), until `done` holds for the events so
// far; gives up after `seconds`.
std::vector<SeatEvent> serviceUntil(SeatListener& listener,
                                    const std::function<bool(const std::vector<SeatEvent>&)>& done,
                                    const std::vector<SeatEnd*>& ends = {}, double seconds = 10);
