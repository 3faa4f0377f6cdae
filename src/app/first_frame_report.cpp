#include "app/first_frame_report.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace versetta {
namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// When the process started, in seconds since boot: field 22 of /proc/self/stat,
// counted after the command name, which may hold spaces and parentheses.
double StartSinceBoot() {
  std::ifstream file("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(name_end + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  return std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor time used so far, user and system: less disturbed by a busy machine than
// the time on the clock.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakResidentKb() {
  std::ifstream file("/proc/self/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

}  // namespace

void FirstFrameReport::Watch(QWidget& widget) { new FirstFrameReport(widget); }

void FirstFrameReport::WatchIfAsked(QWidget& widget) {
  const char* asked = std::getenv(kVariable);
  if (asked != nullptr && std::strcmp(asked, "1") == 0) Watch(widget);
}

FirstFrameReport::FirstFrameReport(QWidget& widget) : QObject(&widget) {
  widget.installEventFilter(this);
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    // The paint runs after this filter, and the frame reaches the screen after the
    // paint: report once the event loop is back.
    QTimer::singleShot(0, this, [this] { Print(); });
  }
  return false;
}

void FirstFrameReport::Print() const {
  const double since_start = Seconds(CLOCK_BOOTTIME) - StartSinceBoot();
  std::fprintf(stderr, "first frame: %.0f ms, VmHWM %ld kB, processor %.0f ms, at %.6f\n",
               since_start * 1000, PeakResidentKb(), ProcessorSeconds() * 1000,
               Seconds(CLOCK_REALTIME));
  std::fflush(stderr);
}

}  // namespace versetta
