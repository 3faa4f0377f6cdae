/*
 * Edits one text of the collection, either as a new entry or as a change to the current one. The
 * panel has Accept and Cancel, a title box, and a wrapping body with its own scroll bar. StartNew
 * or StartOnCurrent sets the mode that Accept later reads, so one of them must run before the
 * panel is shown. Accept stores the text, saves the file, refreshes the browser's list and selects
 * the stored entry again; Cancel only hides the panel. The layout comes from resizeEvent, which
 * also keeps the scroll bar in step.
 */
#include "editor/text_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextDocument>
#include <algorithm>
#include <utility>

#include "browser/collection_browser.h"
#include "browser/save_texts.h"
#include "collection/text_collection.h"
#include "view/plain_text_scroll.h"
#include "view/scroll_bar.h"
#include "widgets/flat_button.h"
#include "widgets/panel_look.h"

namespace versetta {
namespace {

const QColor& kPanelColour = look::kPanel;
const QColor& kBarColour = look::kBar;
const QColor& kSilver = look::kSilver;
constexpr int kButtonWidth = 74;
constexpr int kButtonHeight = 25;
constexpr int kTextRowHeight = 22;

using look::Paint;

QFont EditorFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(13);
  return font;
}

// Both conversions rely on QString and std::u16string holding UTF-16 code units, so lengths carry
// over one to one.
QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Blank in the sense of Accept: nothing above U+0020 in it.
bool IsBlank(const QString& title) {
  // Spaces and control characters count alike, and an empty title is blank too.
  for (const QChar c : title) {
    if (c.unicode() > 0x20) return false;
  }
  return true;
}

}  // namespace

TextEditor::TextEditor(TextCollection& collection, std::filesystem::path texts_path,
                       CollectionBrowser& browser, QWidget* parent)
    : QWidget(parent),
      collection_(collection),
      texts_path_(std::move(texts_path)),
      browser_(browser) {
  setObjectName(QStringLiteral("textEditor"));
  Paint(*this, kPanelColour, Qt::white);
  // Opening gives no control the focus; a click on the title or the body does.
  setFocusPolicy(Qt::NoFocus);
  SetupTopBar();
  SetupBody();
}

TextEditor::~TextEditor() = default;

void TextEditor::SetupTopBar() {
  top_bar_ = new QWidget(this);
  top_bar_->setObjectName(QStringLiteral("editorTopBar"));
  Paint(*top_bar_, kBarColour, Qt::white);

  auto* accept = new FlatButton(QStringLiteral("Accept"), top_bar_);
  accept->setObjectName(QStringLiteral("acceptButton"));
  accept->setGeometry(3, 6, kButtonWidth, kButtonHeight);
  accept->setStatusTip(QStringLiteral("Store the text in the collection"));
  accept->TakeTabFocus();
  connect(accept, &QPushButton::clicked, this, &TextEditor::Accept);

  auto* cancel = new FlatButton(QStringLiteral("Cancel"), top_bar_);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setGeometry(3 + kButtonWidth + 6, 6, kButtonWidth, kButtonHeight);
  cancel->setStatusTip(QStringLiteral("Close the editor and store nothing"));
  cancel->TakeTabFocus();
  connect(cancel, &QPushButton::clicked, this, &TextEditor::Cancel);
  // Escape is "Cancel" while the editor shows, wherever the focus is (the text boxes
  // would keep the key to themselves), but never throws typing away: once the title or
  // the text has been changed only the button cancels.
  new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &TextEditor::CancelIfUnchanged,
                Qt::WindowShortcut);

  title_label_ = new QLabel(QStringLiteral("Title:"), top_bar_);
  title_label_->setObjectName(QStringLiteral("titleCaption"));
  title_label_->setFont(EditorFont());
  Paint(*title_label_, kBarColour, Qt::white);
  // The caption begins after the two buttons: 2 × (74 + 6) + 12 = 172 pixels from the left.
  title_label_->setGeometry(2 * (kButtonWidth + 6) + 12, 6, 36, kButtonHeight);

  title_box_ = new QLineEdit(UntitledTitle(), top_bar_);
  title_box_->setObjectName(QStringLiteral("titleBox"));
  title_box_->setAccessibleName(QStringLiteral("Title"));
  title_box_->setMaxLength(kTitleLength);
  title_box_->setFont(EditorFont());
  title_box_->setStyleSheet(
      QStringLiteral("QLineEdit { background: rgb(70,70,70); color: rgb(192,192,192); "
                     "border: 1px solid rgb(128,128,128); padding: 1px 3px; }"));
  title_box_->setStatusTip(QStringLiteral("The title the text is listed under"));
}

void TextEditor::SetupBody() {
  body_label_ = new QLabel(QStringLiteral("Text:"), this);
  body_label_->setObjectName(QStringLiteral("bodyCaption"));
  body_label_->setFont(EditorFont());
  Paint(*body_label_, kPanelColour, Qt::white);

  body_ = new QPlainTextEdit(this);
  body_->setObjectName(QStringLiteral("editorBody"));
  body_->setAccessibleName(QStringLiteral("Text"));
  body_->setFrameShape(QFrame::NoFrame);
  body_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  body_->setFont(EditorFont());
  Paint(*body_, kPanelColour, kSilver);
  body_->setStatusTip(QStringLiteral("The text to learn"));

  bar_ = new ScrollBar(this);
  bar_->setObjectName(QStringLiteral("editorScrollBar"));
  bar_->SetTrackColor(kPanelColour);
  bar_->setFixedWidth(kBarWidth);  // a pixel wider than the practice view's
  scroll_ = std::make_unique<PlainTextScroll>(*body_);
  scroll_->Attach(*bar_);
  // Every edit syncs the bar again, so its range follows the text as it grows or shrinks.
  connect(body_, &QPlainTextEdit::textChanged, this, [this] { scroll_->Sync(); });
}

void TextEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  top_bar_->setGeometry(0, 0, width(), kTopBarHeight);
  // The title box takes the width left beside the caption, but never less than 40 pixels, however
  // narrow the panel.
  const int title_left = title_label_->geometry().right() + 4;
  title_box_->setGeometry(title_left, 7, std::max(40, width() - title_left - 6), 23);
  body_label_->setGeometry(6, kTopBarHeight, 60, kTextRowHeight);
  const int body_top = kTopBarHeight + kTextRowHeight;
  // Sizes are held at zero, so a panel shorter than the top rows gets empty geometry rather than
  // negative geometry.
  const int body_height = std::max(0, height() - body_top);
  body_->setGeometry(0, body_top, std::max(0, width() - kBarWidth), body_height);
  bar_->setGeometry(width() - kBarWidth, body_top, kBarWidth, body_height);
  scroll_->Sync();
}

void TextEditor::SetBody(const QString& text) {
  QString lines = text;
  // CR LF is replaced before any lone CR, so a pair becomes one break, not two: "a\r\nb" gives
  // "a\nb", not "a\n\nb".
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  body_->setPlainText(lines);
  // Clearing the flag after loading means HoldsChanges sees only what is typed afterwards.
  body_->document()->setModified(false);
  scroll_->Sync();
}

std::u16string TextEditor::BodyText() const {
  // The raw text keeps every character as typed (no-break spaces included);
  // only the line breaks between paragraphs become CR LF.
  QString text = body_->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return ToU16(text);
}

void TextEditor::StartNew(const QString& body, const QString& title) {
  mode_ = EditorMode::AddNew;
  SetBody(body);
  // QLineEdit::setText clears the box's modified flag, so a loaded title never counts as a change.
  title_box_->setText(title.left(kTitleLength));
}

void TextEditor::StartOnCurrent() {
  mode_ = EditorMode::ChangeCurrent;
  // Browser row 0 is collection position 1; the cursor moves before the entry is read.
  collection_.MoveTo(browser_.CurrentItem() + 1);
  const TextEntry entry = collection_.EntryAt();
  // The title and body hash as opened are kept so that Accept can report the before and after
  // states through CurrentTextChanged.
  opened_ = {ToQString(entry.Title).toStdString(), BodyHash(entry.Body)};
  title_box_->setText(ToQString(entry.Title));
  SetBody(ToQString(entry.Body));
}

bool TextEditor::Accept() {
  // The panel hides before the collection changes and before the save, which may report a failure.
  hide();
  if (IsBlank(title_box_->text())) title_box_->setText(UntitledTitle());
  const std::u16string title = ToU16(title_box_->text());
  const std::u16string body = BodyText();
  if (mode_ == EditorMode::AddNew) {
    collection_.InsertEntry(title, body);
  } else {
    collection_.UpdateCurrent(title, body);
    emit CurrentTextChanged(opened_, {ToQString(title).toStdString(), BodyHash(body)});
  }
  // The position is read before the save and the list refresh, and row position minus one is
  // selected afterwards.
  const std::int32_t position = collection_.CurrentPosition();
  // A failed save has been told; what was accepted is kept and shown all the same.
  const bool saved = SaveTexts(collection_, texts_path_);
  browser_.RefreshTitleList();
  browser_.SelectItem(position - 1);
  // With the browser closed, the stored text goes straight to the practice view.
  if (!browser_.IsOpen()) browser_.LoadSelectedText();
  // False when the save failed, although the collection already holds the change.
  return saved;
}

void TextEditor::Cancel() { hide(); }

void TextEditor::CancelIfUnchanged() {
  // With changes held, Escape does nothing, and only the button cancels.
  if (!HoldsChanges()) Cancel();
}

bool TextEditor::HoldsChanges() const {
  return title_box_->isModified() || body_->document()->isModified();
}

}  // namespace versetta
