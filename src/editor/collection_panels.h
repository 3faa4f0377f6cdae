// The collection browser and the text editor in the main window: they are made
// in the companion window, handed to the panel host and do what the main
// window's collection, add and edit pictures, the browser's double-click and
// text files dropped on the window ask for.
//
//   auto* texts = new CollectionPanels(&window, panels, collection, texts_path,
//                                      companion, [&] { session.LoadSelectedText(); });
//   connect(&window, &PracticeWindow::CollectionClicked, texts, &CollectionPanels::OpenBrowser);
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

class QEvent;
class QWidget;

namespace versetta {

class CollectionBrowser;
class PanelHost;
class TextCollection;
class TextEditor;

class CollectionPanels : public QObject {
  Q_OBJECT

 public:
  // `load_selected_text` shows the collection's current entry in the practice view.
  // Owned by `owner`, the practice window.
  CollectionPanels(QObject* owner, PanelHost& panels, TextCollection& collection,
                   const std::filesystem::path& texts_path, QWidget& companion,
                   std::function<void()> load_selected_text);

  CollectionBrowser* Browser() const { return browser_; }
  TextEditor* Editor() const { return editor_; }

  // The collection picture and M: refused while the editor shows or with no titles.
  void OpenBrowser();
  // The add picture: a new text from the clipboard's text.
  void AddText();
  // The browser's double-click: the current title.
  void EditText();
  // The edit picture: the text the practice view shows.
  void EditShownText();
  // A text file dropped on the window becomes a new text in the editor.
  void OpenDroppedFile(const QString& path);
  // The practice view shows the collection's current entry: that is the current title.
  void FollowCollectionCursor();
  // A drag over the main window or a drop on it: one that carries a local file is
  // taken (true), and the file dropped opens in the editor once the drop is over.
  bool TakeDrag(QEvent& event);

 private:
  // After a sort or a deletion the list's current title is again the one the practice
  // view shows; when that one was deleted, the list's current title is shown instead.
  void FollowShownText();

  PanelHost& panels_;
  TextCollection& collection_;
  std::function<void()> load_selected_text_;
  CollectionBrowser* browser_ = nullptr;
  TextEditor* editor_ = nullptr;
};

}  // namespace versetta
