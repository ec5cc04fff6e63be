// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) into a Qt widget program by the start-up benchmark. It notes when the
// application object is created and when the first widget paint happens, and reports once the
// program's main event loop has finished painting its window for the first time: the three
// monotonic time stamps and the resident memory, as one line on the file descriptor named by
// VELUNARA_STARTUP_PROBE_FD. Then it ends the process at once, so that no close handling runs and
// nothing is written. The program itself needs no change for this.
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// VmRSS from /proc/self/status, in KiB; -1 when it cannot be read.
long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

class FirstPaintProbe : public QObject {
  public:
    FirstPaintProbe(int64_t applicationNs, QObject* parent)
        : QObject(parent), applicationNs_(applicationNs) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || reportPending_) {
            return false;
        }
        if (firstPaintNs_ == 0) {
            firstPaintNs_ = MonotonicNs();
        }
        // Paints inside the window's constructor (processEvents without a running loop) come
        // before start-up has finished; the window counts as ready with the first paint of the
        // main event loop. The zero timer fires once this whole paint pass is done.
        if (QThread::currentThread()->loopLevel() > 0) {
            reportPending_ = true;
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

  private:
    void Report() const {
        const int64_t readyNs = MonotonicNs();
        const std::string line = std::to_string(applicationNs_) + ' ' +
                                 std::to_string(firstPaintNs_) + ' ' + std::to_string(readyNs) +
                                 ' ' + std::to_string(ResidentKiB()) + '\n';
        if (const char* fd = std::getenv("VELUNARA_STARTUP_PROBE_FD"); fd != nullptr) {
            const ssize_t written [[maybe_unused]] = write(std::atoi(fd), line.data(), line.size());
        }
        _exit(0);
    }

    int64_t applicationNs_;
    int64_t firstPaintNs_ = 0;
    bool reportPending_ = false;
};

// Runs inside the QCoreApplication constructor.
void InstallProbe() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintProbe(MonotonicNs(), application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
