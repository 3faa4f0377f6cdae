// The text editor: "Accept" and "Cancel", the title box and the body
// with its own scroll bar, laid over the text area. It adds a new text (the
// body pasted from the clipboard, or a dropped file's text) or changes the
// current one, and on Accept stores it, saves texts.dat, rebuilds the browser's
// list, selects the text and, with the browser closed, shows it at once.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "recall/progress_store.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace versetta {

class CollectionBrowser;
class PlainTextScroll;
class ScrollBar;
class TextCollection;

class TextEditor : public QWidget {
  Q_OBJECT

 public:
  // What Accept does (the panel's EditorMode).
  enum class EditorMode { AddNew = 0, ChangeCurrent = 1 };

  static constexpr int kTitleLength = 25;
  static constexpr int kTopBarHeight = 37;
  static constexpr int kBarWidth = 26;

  TextEditor(TextCollection& collection, std::filesystem::path texts_path,
             CollectionBrowser& browser, QWidget* parent = nullptr);
  ~TextEditor() override;

  static QString UntitledTitle() { return QStringLiteral("Untitled"); }

  // Starts over on a new text with `body` under `title`; nothing is stored yet.
  void StartNew(const QString& body, const QString& title = UntitledTitle());
  // Starts over on the browser's current title.
  void StartOnCurrent();
  // Stores the text; false when texts.dat could not be saved (the person was told,
  // and the text is kept in memory all the same).
  bool Accept();
  void Cancel();
  // Escape's Cancel: only while nothing has been typed.
  void CancelIfUnchanged();
  // The title or the text has been typed into since the editor opened.
  bool HoldsChanges() const;

  EditorMode Mode() const { return mode_; }
  QLineEdit* TitleBox() const { return title_box_; }
  QPlainTextEdit* Body() const { return body_; }
  ScrollBar* Bar() const { return bar_; }
  // The body as the collection keeps it: its lines joined by CR LF.
  std::u16string BodyText() const;

 signals:
  // Accept changed the text that was opened for editing: the text known as `from`
  // is now known as `to`.
  void CurrentTextChanged(const versetta::TextKey& from, const versetta::TextKey& to);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetupTopBar();
  void SetupBody();
  void SetBody(const QString& text);

  TextCollection& collection_;
  std::filesystem::path texts_path_;
  CollectionBrowser& browser_;
  EditorMode mode_ = EditorMode::AddNew;
  TextKey opened_;  // the text as it was when opened for a change

  QWidget* top_bar_ = nullptr;
  QLabel* title_label_ = nullptr;
  QLineEdit* title_box_ = nullptr;
  QLabel* body_label_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
  ScrollBar* bar_ = nullptr;
  std::unique_ptr<PlainTextScroll> scroll_;
};

}  // namespace versetta
