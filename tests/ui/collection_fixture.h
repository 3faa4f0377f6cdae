// The real window with the collection browser and the text editor, started in a
// temporary data folder on a collection the test chooses, and what the tests of
// both need: the panels, clicks on titles, the answers given to the info box,
// and the writes of texts.dat counted as they reach the folder.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "browser/collection_browser.h"
#include "browser/title_list_view.h"
#include "collection/text_collection.h"
#include "dialogs/info_dialog.h"
#include "editor/text_editor.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"

namespace collection_test {

namespace fs = std::filesystem;
using versetta::CollectionBrowser;
using versetta::Panel;
using versetta::TextCollection;
using versetta::TextEditor;

inline std::u16string U16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString Q(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::vector<char> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The titles of the collection stored in `path`, in file order.
inline QStringList StoredTitles(const fs::path& path) {
  TextCollection stored;
  stored.OpenCollection(path);
  QStringList titles;
  for (std::int32_t p = 1; p <= stored.EntryCount(); ++p) titles << Q(stored.TitleAt(p));
  return titles;
}

// Counts the times a file of the folder is put in place (written whole and renamed).
class WriteCounter {
 public:
  explicit WriteCounter(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~WriteCounter() { close(fd_); }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;

  // The writes of `name` seen since the last call.
  int Writes(const std::string& name) {
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if ((event->mask & IN_MOVED_TO) && event->len > 0) seen_.push_back(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    }
    int count = 0;
    for (const std::string& seen : seen_) count += seen == name ? 1 : 0;
    seen_.clear();
    return count;
  }

 private:
  int fd_;
  std::vector<std::string> seen_;
};

// While it lives no file of the process grows past `bytes`: a write beyond fails
// with "File too large".
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool IsSet() const { return set_; }

 private:
  rlimit saved_{};
  bool set_ = false;
};

// Answers the info box whenever it shows, with the keys queued, and keeps what it said.
class InfoAnswers : public QObject {
 public:
  InfoAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Answer(); });
    timer_.start();
  }
  // Keys for the next boxes, one each; with none queued a box gets Esc.
  void Queue(int key) { keys_.push_back(key); }
  // Clicks the button with this caption on the next box.
  void QueueButton(const QString& caption) { buttons_.push_back(caption); }
  QStringList messages;

 private:
  void Answer() {
    auto* box = qobject_cast<versetta::InfoDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    messages << box->findChild<QLabel*>("messageLabel")->text();
    if (!buttons_.empty()) {
      const QString caption = buttons_.front();
      buttons_.pop_front();
      for (auto* button : box->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == caption) {
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
      }
    }
    int key = Qt::Key_Escape;
    if (!keys_.empty()) {
      key = keys_.front();
      keys_.pop_front();
    }
    QTest::keyClick(box, static_cast<Qt::Key>(key));
  }
  QTimer timer_;
  std::deque<int> keys_;
  std::deque<QString> buttons_;
};

class Fixture {
 public:
  // Writes a texts.dat with these entries (title, body), then starts the window.
  explicit Fixture(const std::vector<std::pair<QString, QString>>& entries) {
    const fs::path folder = Folder();
    fs::create_directories(folder);
    TextCollection seed;
    seed.OpenCollection(folder / "texts.dat");
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      seed.InsertEntry(U16(it->first), U16(it->second));
    }
    seed.SaveCollection(folder / "texts.dat");
    Start();
  }

  fs::path Folder() const { return fs::path(data_.path().toStdString()) / "Versetta"; }
  fs::path TextsPath() const { return Folder() / "texts.dat"; }

  void Start() {
    window_ = std::make_unique<versetta::PracticeWindow>();
    session_ = new versetta::PracticeSession(*window_, data_.path().toStdString());
    companion_ = std::make_unique<versetta::CompanionWindow>();
    new versetta::InfoDialog(window_.get());
    session_->SetUpPanels(*companion_);
    window_->move(60, 40);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(session_->PanelsBuilt());
  }

  versetta::PracticeWindow& Window() { return *window_; }
  versetta::PracticeSession& Session() { return *session_; }
  CollectionBrowser* Browser() const {
    return static_cast<CollectionBrowser*>(session_->Panels().Widget(Panel::Browser));
  }
  TextEditor* Editor() const {
    return static_cast<TextEditor*>(session_->Panels().Widget(Panel::Editor));
  }
  versetta::TitleListView* List() const { return Browser()->List(); }
  QTimer* LoadTimer() const { return Browser()->findChild<QTimer*>("loadTimer"); }
  QString ShownTitle() const { return window_->findChild<QLabel*>("titleLabel")->text().trimmed(); }
  bool Shown(Panel which) const { return session_->Panels().IsShown(which); }

  QStringList ListTitles() const {
    QStringList titles;
    auto* model = List()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      titles << model->index(row, 0).data().toString();
    return titles;
  }
  QList<int> SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : List()->selectionModel()->selectedIndexes())
      rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  QPoint RowPoint(int row) const {
    return List()->visualRect(List()->model()->index(row, 0)).center();
  }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, modifiers, RowPoint(row));
  }
  void ClickPicture(const char* name) {
    QTest::mouseClick(window_->findChild<QWidget*>(name), Qt::LeftButton);
  }
  void OpenBrowser() {
    ClickPicture("collectionButton");
    QTRY_VERIFY(Shown(Panel::Browser));
  }

 private:
  QTemporaryDir data_;
  std::unique_ptr<versetta::PracticeWindow> window_;
  versetta::PracticeSession* session_ = nullptr;
  std::unique_ptr<versetta::CompanionWindow> companion_;
};

}  // namespace collection_test
