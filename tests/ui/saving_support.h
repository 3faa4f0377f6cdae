// What the tests of saving files share: reading and writing whole files, driving
// the modal windows a save opens, and a save made while the disk refuses it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <optional>
#include <utility>

#include "dialogs/info_dialog.h"

namespace versetta::test {

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs `step` on the menu or modal window that is up, again and again, until it says
// it is done. Each run is queued rather than made inside the timer's own call, so a
// modal window that a step opens (a question over a dialog) gets its turn too.
class ModalDriver : public QObject {
 public:
  using Step = std::function<bool(QWidget* modal)>;
  void Start(Step step) {
    step_ = std::move(step);
    timer_.setInterval(10);
    timer_.disconnect();
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      QMetaObject::invokeMethod(
          this, [this] { RunStep(); }, Qt::QueuedConnection);
    });
    timer_.start();
  }

 private:
  void RunStep() {
    if (!timer_.isActive()) return;
    QWidget* modal = QApplication::activePopupWidget();
    if (modal == nullptr) modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible() && step_(modal)) timer_.stop();
  }

  Step step_;
  QTimer timer_;
};

// A step that keeps the message of every info box that comes up in `told` and
// closes the box with Enter. It is never done, so it answers each box in turn.
inline ModalDriver::Step KeepInfoMessages(QStringList* told) {
  return [told](QWidget* modal) {
    auto* box = qobject_cast<InfoDialog*>(modal);
    if (box == nullptr) return false;
    *told << box->findChild<QLabel*>("messageLabel")->text();
    QTest::keyClick(box, Qt::Key_Return);
    return false;
  };
}

// How the disk refuses a save.
enum class WriteFailure {
  ReadOnlyFolder,  // the folder may not be written
  CutShort,        // the bytes stop after `limit`, as on a full disk
};

// What `save` answers while writes into `folder` fail as `failure` says, the folder
// and the process's limits put back after; nothing when this user writes into
// read-only folders all the same (the superuser does).
inline std::optional<bool> SaveWhileWritesFail(WriteFailure failure, const QString& folder,
                                               rlim_t limit, const std::function<bool()>& save) {
  if (failure == WriteFailure::ReadOnlyFolder) {
    const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner)) return std::nullopt;
    if (::access(qPrintable(folder), W_OK) == 0) {
      QFile::setPermissions(folder, writable);
      return std::nullopt;
    }
    const bool saved = save();
    QFile::setPermissions(folder, writable);
    return saved;
  }
  rlimit old_limit{};
  if (getrlimit(RLIMIT_FSIZE, &old_limit) != 0) return std::nullopt;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = limit;
  const bool limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
  const bool saved = limited ? save() : true;
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  return limited ? std::optional<bool>(saved) : std::nullopt;
}

}  // namespace versetta::test

Q_DECLARE_METATYPE(versetta::test::WriteFailure)
