/*
 * Builds the browser and the editor in the companion window, registers both with the panel host,
 * and carries the main window's requests to them. Browser signals come back here: a chosen text
 * runs the load callback, an edit request opens the editor on the current title, and a refreshed
 * list lines the current title up with the shown text again. TakeDrag accepts only drags that
 * carry a local file and opens the dropped file after the drop has ended.
 */
#include "editor/collection_panels.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "browser/collection_browser.h"
#include "collection/text_collection.h"
#include "dialogs/info_dialog.h"
#include "editor/dropped_text.h"
#include "editor/text_editor.h"
#include "practice/panel_host.h"

namespace versetta {
namespace {

// The first local file a drag carries, or an empty string.
QString DraggedFile(const QMimeData* mime) {
  // A drag with no URLs, or with only non-local ones such as web addresses, gives an empty string,
  // which the callers read as not theirs.
  if (mime == nullptr || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

CollectionPanels::CollectionPanels(QObject* owner, PanelHost& panels, TextCollection& collection,
                                   const std::filesystem::path& texts_path, QWidget& companion,
                                   std::function<void()> load_selected_text)
    : QObject(owner),
      panels_(panels),
      collection_(collection),
      load_selected_text_(std::move(load_selected_text)) {
  setObjectName(QStringLiteral("collectionPanels"));
  // Both widgets are children of the companion window, not of this object; the editor is handed
  // the browser, so the browser must exist first.
  browser_ = new CollectionBrowser(collection, texts_path, &companion);
  editor_ = new TextEditor(collection, texts_path, *browser_, &companion);
  panels_.Add(Panel::Browser, browser_);
  panels_.Add(Panel::Editor, editor_);

  connect(browser_, &CollectionBrowser::TextChosen, this, [this] { load_selected_text_(); });
  connect(browser_, &CollectionBrowser::EditRequested, this, &CollectionPanels::EditText);
  connect(browser_, &CollectionBrowser::ListRefreshed, this, &CollectionPanels::FollowShownText);
}

void CollectionPanels::OpenBrowser() {
  if (panels_.IsShown(Panel::Editor)) {
    ShowInfo(QStringLiteral("Accessible from main screen only"));
    return;
  }
  if (browser_->Count() == 0) {
    ShowInfo(QStringLiteral("There are no texts in the list."));
    return;
  }
  browser_->SelectCollectionCursor();
  panels_.Open(Panel::Browser);
}

void CollectionPanels::AddText() {
  // The clipboard's text as Unicode; nothing when it holds no text. It is held to the
  // size of a dropped file, and refused beyond it in the same words.
  const QString text = QGuiApplication::clipboard()->text();
  // Both the UTF-16 length and the UTF-8 byte count are checked: 6,000,000 CJK characters pass the
  // first test (under 10,485,760) but take 18,000,000 bytes as UTF-8 and are refused.
  if (text.size() > kDroppedFileLimit || text.toUtf8().size() > kDroppedFileLimit) {
    ShowInfo(TooLargeMessage(QStringLiteral("The text on the clipboard")));
    return;
  }
  editor_->StartNew(text);
  panels_.Open(Panel::Editor);
}

void CollectionPanels::EditText() {
  editor_->StartOnCurrent();
  panels_.Open(Panel::Editor);
}

void CollectionPanels::EditShownText() {
  // Collection positions count from 1 and browser rows from 0, so position 3 is row 2; a shown
  // position of 0 or less leaves the selection as it was.
  if (const std::int32_t shown = collection_.ShownPosition(); shown > 0) {
    browser_->SelectItem(shown - 1);
  }
  EditText();
}

void CollectionPanels::FollowShownText() {
  // While the shown text still exists, its row becomes current and nothing is reloaded; otherwise
  // the browser's current row becomes the collection's cursor and is loaded.
  if (const std::int32_t shown = collection_.ShownPosition(); shown > 0) {
    browser_->MakeCurrent(shown - 1);
    return;
  }
  if (browser_->Count() == 0) return;
  collection_.MoveTo(browser_->CurrentItem() + 1);
  load_selected_text_();
}

void CollectionPanels::OpenDroppedFile(const QString& path) {
  const DroppedText dropped = ReadDroppedText(path);
  if (!dropped.Refusal.isEmpty()) {
    ShowInfo(dropped.Refusal);
    return;
  }
  editor_->StartNew(dropped.Body, dropped.Title);
  panels_.Open(Panel::Editor);
}

void CollectionPanels::FollowCollectionCursor() {
  browser_->SelectItem(collection_.CurrentPosition() - 1);
}

bool CollectionPanels::TakeDrag(QEvent& event) {
  switch (event.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
      auto& drag = static_cast<QDragMoveEvent&>(event);
      if (DraggedFile(drag.mimeData()).isEmpty()) return false;
      drag.acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(&event);
      const QString path = DraggedFile(drop->mimeData());
      if (path.isEmpty()) return false;
      drop->acceptProposedAction();
      // After the drop has finished: what follows may ask the person something.
      QTimer::singleShot(0, this, [this, path] { OpenDroppedFile(path); });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace versetta
