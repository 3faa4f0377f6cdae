#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "settings/data_folder.h"
#include "storage/file_descriptor.h"

namespace versetta {
namespace {

constexpr std::string_view kRaiseRequest = "raise\n";
constexpr std::string_view kRaisedAnswer = "raised\n";
// Between two looks at the lock while the running copy is being asked.
constexpr int kLockRetryMs = 100;
// Longer than the socket path a sockaddr_un holds, with room to spare.
constexpr qsizetype kMaxSocketPath = 100;
// Later starts that may wait to be accepted at once.
constexpr int kBacklog = 16;

// A folder only this user may enter, in the temporary folder, for the socket when there
// is no runtime folder: a bare name in the shared temporary folder could be taken first
// by another user. Empty when such a folder cannot be had.
QString PrivateTempFolder() {
  const QString folder = QDir::tempPath() + QStringLiteral("/versetta-%1").arg(::getuid());
  const QByteArray path = QFile::encodeName(folder);
  ::mkdir(path.constData(), S_IRWXU);
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return {};
  }
  return folder;
}

// The socket's name comes from the folder's real path, so every spelling of one
// folder (a link, "..") meets the same copy. It lives in the user's runtime folder,
// out of other users' reach, or else in a private folder in the temporary folder.
QString ServerName(const QString& folder) {
  const QByteArray path = QFileInfo(folder).canonicalFilePath().toUtf8();
  const QString name =
      QStringLiteral("versetta-") +
      QString::fromLatin1(
          QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty() || runtime.size() + name.size() + 1 > kMaxSocketPath) {
    const QString private_folder = PrivateTempFolder();
    if (private_folder.isEmpty()) return {};
    return private_folder + QLatin1Char('/') + name;
  }
  return runtime + QLatin1Char('/') + name;
}

int Remaining(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

// Writes this process's number into the held lock file, for a person who wonders who
// holds the folder; nothing reads it back.
void WriteHolder(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
}

void PrintError(const QString& text) {
  std::fputs(("versetta: " + text + "\n").toLocal8Bit().constData(), stderr);
}

// The socket address of `path`; false when the path does not fit.
bool SocketAddress(const QString& path, sockaddr_un& address) {
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.isEmpty()) return false;  // no place for a socket
  address = {};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// One later start's connection: reads its request line, answers it and closes.
// A caller that never says what it wants is let go after kAnswerTimeoutMs.
class CallerConnection : public QObject {
 public:
  CallerConnection(int fd, std::function<void()> raise, QObject* parent)
      : QObject(parent), fd_(fd), raise_(std::move(raise)) {
    notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    QTimer::singleShot(SingleInstance::kAnswerTimeoutMs, this, [this] { Close(); });
  }
  ~CallerConnection() override {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void Read() {
    char buffer[64];
    for (;;) {
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got > 0) {
        request_.append(buffer, static_cast<std::size_t>(got));
        if (request_.find('\n') != std::string::npos) break;
        if (request_.size() > kRaiseRequest.size()) return Close();
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // more to come
      return Close();  // the caller hung up, or the connection failed
    }
    if (request_.substr(0, request_.find('\n') + 1) == kRaiseRequest) {
      raise_();
      ::send(fd_, kRaisedAnswer.data(), kRaisedAnswer.size(), MSG_NOSIGNAL);
    }
    Close();
  }

  void Close() {
    if (fd_ < 0) return;
    notifier_->setEnabled(false);
    ::close(fd_);
    fd_ = -1;
    deleteLater();
  }

  int fd_;
  std::function<void()> raise_;
  QSocketNotifier* notifier_ = nullptr;
  std::string request_;
};

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path data_location, QObject* parent)
    : QObject(parent), data_location_(std::move(data_location)) {}

SingleInstance::~SingleInstance() {
  if (listening_ >= 0) {
    delete listener_;
    ::close(listening_);
    // The socket goes with the copy that listened on it; the lock follows.
    ::unlink(QFile::encodeName(server_name_).constData());
  }
  // The lock file stays when lock_ closes it: removing it could let a start that opened
  // it already lock a file no later start sees.
}

std::optional<int> SingleInstance::Claim() {
  const DataFolder folder = DataFolder::Locate(data_location_);
  // When the folder cannot be made, the start-up reports it; there is nothing to guard.
  if (folder.EnsureExists()) return std::nullopt;

  const QString folder_path = QString::fromStdString(folder.Path().string());
  server_name_ = ServerName(folder_path);
  const QString lock_path = QDir(folder_path).filePath(kLockFileName);
  const QByteArray lock_name = QFile::encodeName(lock_path);
  // A folder we may not write to, or something other than a file in the lock's place:
  // no copy can hold the folder, so none can undo another.
  const auto unguarded = [&folder_path] {
    PrintError(QStringLiteral("cannot lock the data folder \"%1\" (%2); going on without the "
                              "guard against a second copy.")
                   .arg(folder_path, QString::fromLocal8Bit(std::strerror(errno))));
    return std::nullopt;
  };
  // Never through a link; a lock file we may only read locks as well.
  int fd = ::open(lock_name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0 && errno == EACCES) {
    fd = ::open(lock_name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) return unguarded();
  lock_ = std::make_unique<FileDescriptor>(fd);

  const QDeadlineTimer deadline(kAnswerTimeoutMs);
  for (;;) {
    if (::flock(lock_->Get(), LOCK_EX | LOCK_NB) == 0) {
      WriteHolder(lock_->Get());
      Listen(folder_path);
      return std::nullopt;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return unguarded();
    // A live copy holds the folder.
    if (AskRunningCopyToRaise(deadline)) return 0;
    if (deadline.hasExpired()) break;
    ::poll(nullptr, 0, std::min(kLockRetryMs, Remaining(deadline)));
  }
  refusal_ = QStringLiteral(
                 "Versetta is already running on the data folder \"%1\" but does "
                 "not answer. Close the other Versetta, or end it, and start again.")
                 .arg(folder_path);
  PrintError(refusal_);
  return 1;
}

bool SingleInstance::AskRunningCopyToRaise(const QDeadlineTimer& deadline) const {
  sockaddr_un address{};
  if (!SocketAddress(server_name_, address)) return false;
  const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.Get() < 0) return false;
  // Connecting waits only while the running copy's queue of callers is full.
  const int wait_ms = Remaining(deadline);
  const timeval limit{wait_ms / 1000, (wait_ms % 1000) * 1000};
  setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return false;
  }
  if (::send(socket.Get(), kRaiseRequest.data(), kRaiseRequest.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(kRaiseRequest.size())) {
    return false;
  }
  std::string answer;
  while (answer.find('\n') == std::string::npos) {
    pollfd readable{socket.Get(), POLLIN, 0};
    const int ready = ::poll(&readable, 1, Remaining(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[64];
    const ssize_t got = ::recv(socket.Get(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer == kRaisedAnswer;
}

void SingleInstance::Listen(const QString& folder) {
  const auto fail = [&folder](const char* reason) {
    // The lock still keeps a second copy off the folder; it just cannot raise this one.
    PrintError(QStringLiteral("cannot listen for later starts on the data folder \"%1\": %2")
                   .arg(folder, QString::fromLocal8Bit(reason)));
  };
  sockaddr_un address{};
  if (!SocketAddress(server_name_, address)) return fail("no private place for the socket");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(std::strerror(errno));
  // This copy holds the lock, so a socket left under the name is from a copy that died.
  ::unlink(address.sun_path);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(address.sun_path, S_IRWXU) != 0 || ::listen(fd, kBacklog) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(std::strerror(error));
  }
  listening_ = fd;
  listener_ = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read, this);
  connect(listener_, &QSocketNotifier::activated, this, &SingleInstance::AcceptConnections);
}

void SingleInstance::AcceptConnections() {
  for (;;) {
    const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // none waiting
    }
    new CallerConnection(
        fd, [this] { emit RaiseRequested(); }, this);
  }
}

void SingleInstance::BringToFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace versetta
