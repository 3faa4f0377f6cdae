// One copy of Versetta per data folder. The copy that starts first holds a lock on
// the folder's lock file and listens on a local (Unix domain) socket named after the
// folder. A later start on the same folder asks that copy to bring its window to the
// front and leaves without touching a file, so two windows never save over each other.
// The lock is the system's (flock): it goes when its process ends, however it ends,
// so whatever a crash left in the file (nothing, a dead copy's number, garbage) never
// keeps a start out.
//
//   SingleInstance single_instance(data_location);
//   if (const auto status = single_instance.Claim()) return *status;
//   connect(&single_instance, &SingleInstance::RaiseRequested, ...);
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>

class QDeadlineTimer;
class QSocketNotifier;
class QWidget;

namespace versetta {

class FileDescriptor;

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kLockFileName = "versetta.lock";
  // How long a later start waits for the running copy to answer.
  static constexpr int kAnswerTimeoutMs = 5000;

  // `data_location` is the base the data folder is found in, as for StartUp.
  explicit SingleInstance(std::filesystem::path data_location, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Makes this copy the one that works on the data folder, or hands over to the
  // copy that already does. Returns nothing when this copy goes on; otherwise its
  // exit status: 0 when the running copy was asked to come to the front, 1 when it
  // did not answer in time (Refusal() says why, and standard error too).
  std::optional<int> Claim();
  // Why this start did not go on, for the person; empty when it did.
  const QString& Refusal() const { return refusal_; }

  // What the running copy does when asked: un-minimises, shows, raises and
  // activates `window`, keeping it maximised or full screen if it was.
  static void BringToFront(QWidget& window);

 signals:
  // A later start on the same data folder asked for this copy's window.
  void RaiseRequested();

 private:
  bool AskRunningCopyToRaise(const QDeadlineTimer& deadline) const;
  void Listen(const QString& folder);
  void AcceptConnections();

  std::filesystem::path data_location_;
  QString server_name_;                   // the socket's path
  std::unique_ptr<FileDescriptor> lock_;  // the lock file, held locked while this copy runs
  QString refusal_;
  int listening_ = -1;  // the socket later starts connect to
  QSocketNotifier* listener_ = nullptr;
};

}  // namespace versetta
