// One copy of Versetta per data folder. The copy that starts first takes a lock
// file in the folder and listens on a local (Unix domain) socket named after the
// folder. A later
// start on the same folder asks that copy to bring its window to the front and
// leaves without touching a file, so two windows never save over each other. A
// lock left behind by a copy that died is taken over.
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
class QLockFile;
class QSocketNotifier;
class QWidget;

namespace versetta {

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
  // did not answer in time (a message on standard error says so).
  std::optional<int> Claim();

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
  QString server_name_;  // the socket's path
  std::unique_ptr<QLockFile> lock_;
  int listening_ = -1;  // the socket later starts connect to
  QSocketNotifier* listener_ = nullptr;
};

}  // namespace versetta
