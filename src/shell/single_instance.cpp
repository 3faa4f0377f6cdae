#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "settings/data_folder.h"

namespace versetta {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaisedAnswer[] = "raised\n";
// Between two looks at the lock while the running copy is being asked.
constexpr int kLockRetryMs = 100;
// Longer than the socket path a sockaddr_un holds, with room to spare.
constexpr qsizetype kMaxSocketPath = 100;

// The socket's name comes from the folder's real path, so every spelling of one
// folder (a link, "..") meets the same copy. It lives in the user's runtime folder,
// out of other users' reach.
QString ServerName(const QString& folder) {
  const QByteArray path = QFileInfo(folder).canonicalFilePath().toUtf8();
  const QString name =
      QStringLiteral("versetta-") +
      QString::fromLatin1(
          QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty() || runtime.size() + name.size() + 1 > kMaxSocketPath) return name;
  return runtime + QLatin1Char('/') + name;
}

int Remaining(const QDeadlineTimer& deadline) {
  return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

void PrintError(const QString& text) {
  std::fputs(("versetta: " + text + "\n").toLocal8Bit().constData(), stderr);
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path data_location, QObject* parent)
    : QObject(parent), data_location_(std::move(data_location)) {}

SingleInstance::~SingleInstance() = default;

std::optional<int> SingleInstance::Claim() {
  const DataFolder folder = DataFolder::Locate(data_location_);
  // When the folder cannot be made, the start-up reports it; there is nothing to guard.
  if (folder.EnsureExists()) return std::nullopt;

  const QString folder_path = QString::fromStdString(folder.Path().string());
  server_name_ = ServerName(folder_path);
  lock_ = std::make_unique<QLockFile>(QDir(folder_path).filePath(kLockFileName));
  // A running copy holds the lock for as long as it runs: only a lock whose process
  // is gone counts as stale, never one that is merely old.
  lock_->setStaleLockTime(0);

  const QDeadlineTimer deadline(kAnswerTimeoutMs);
  for (;;) {
    if (lock_->tryLock(kLockRetryMs)) {
      Listen(folder_path);
      return std::nullopt;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
      // A folder we may not write to: no copy can save there, so none can undo another.
      PrintError(QStringLiteral("cannot lock the data folder \"%1\"; going on without the "
                                "guard against a second copy.")
                     .arg(folder_path));
      return std::nullopt;
    }
    if (AskRunningCopyToRaise(deadline)) return 0;
    if (deadline.hasExpired()) break;
  }
  PrintError(QStringLiteral("Versetta is already running on the data folder \"%1\" but does "
                            "not answer. If no copy of Versetta runs, delete \"%2\" and start "
                            "again.")
                 .arg(folder_path, lock_->fileName()));
  return 1;
}

bool SingleInstance::AskRunningCopyToRaise(const QDeadlineTimer& deadline) const {
  QLocalSocket socket;
  socket.connectToServer(server_name_);
  if (!socket.waitForConnected(Remaining(deadline))) return false;
  socket.write(kRaiseRequest);
  if (!socket.waitForBytesWritten(Remaining(deadline))) return false;
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (!socket.waitForReadyRead(Remaining(deadline))) return false;
    answer += socket.readAll();
  }
  return answer == kRaisedAnswer;
}

void SingleInstance::Listen(const QString& folder) {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  // This copy holds the lock, so a socket left under the name is from a copy that died.
  QLocalServer::removeServer(server_name_);
  if (!server_->listen(server_name_)) {
    // The lock still keeps a second copy off the folder; it just cannot raise this one.
    PrintError(QStringLiteral("cannot listen for later starts on the data folder \"%1\": %2")
                   .arg(folder, server_->errorString()));
    return;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
}

void SingleInstance::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(*socket); });
    // A caller that never says what it wants is let go.
    QTimer::singleShot(kAnswerTimeoutMs, socket, &QLocalSocket::disconnectFromServer);
  }
}

void SingleInstance::Answer(QLocalSocket& socket) {
  if (!socket.canReadLine()) {
    if (socket.bytesAvailable() > static_cast<qint64>(sizeof(kRaiseRequest))) {
      socket.disconnectFromServer();
    }
    return;
  }
  if (socket.readLine() == kRaiseRequest) {
    emit RaiseRequested();
    socket.write(kRaisedAnswer);
  }
  socket.disconnectFromServer();
}

void SingleInstance::BringToFront(QWidget& window) {
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace versetta
