#include "app/practice_session.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "app/companion_window.h"
#include "app/settings_applier.h"
#include "browser/collection_browser.h"
#include "check/check_controller.h"
#include "check/progress_file.h"
#include "collation/title_collation.h"
#include "collection/text_collection.h"
#include "dialogs/about_box.h"
#include "dialogs/help_panel.h"
#include "dialogs/info_dialog.h"
#include "editor/collection_panels.h"
#include "editor/text_editor.h"
#include "export_actions/html_export_action.h"
#include "export_actions/paper_sheet_action.h"
#include "options/options_panel.h"
#include "practice/hint_box.h"
#include "practice/panel_host.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "recall/review_schedule.h"
#include "view/practice_view.h"

namespace versetta {
namespace {

QEvent::Type BuildPanelsEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace

std::optional<FirstText> ReadFirstText(const StartupFiles& files) {
  const std::int32_t position = FirstTextPosition(files);
  if (position == 0) return std::nullopt;
  FirstText first{position, files.Collection.EntryAt(position), {}};
  first.Scan = ScanText(first.Entry.Body);
  return first;
}

SessionFiles ReadSessionFiles(const std::filesystem::path& data_location, const QLocale& locale) {
  SessionFiles read{StartUp(data_location, MakeTitleCollation(locale)), std::nullopt};
  read.First = ReadFirstText(read.Files);
  return read;
}

PracticeSession::PracticeSession(PracticeWindow& window, const std::filesystem::path& data_location)
    : PracticeSession(window, ReadSessionFiles(data_location, QLocale::system())) {}

PracticeSession::PracticeSession(PracticeWindow& window, SessionFiles files)
    : QObject(&window),
      window_(window),
      files_(std::move(files.Files)),
      first_text_(std::move(files.First)),
      practice_(new PracticeController(window)),
      panels_(new PanelHost(window)),
      keys_(new KeyRouter(window, *panels_, [this](KeyCommand command) { Run(command); })),
      settings_(std::make_unique<SettingsApplier>(window, *practice_, files_.Collection)) {
  setObjectName(QStringLiteral("practiceSession"));
  practice_->SetPanelHoldsFocus([this] { return panels_->HoldsFocus(); });
  connect(&window_, &PracticeWindow::Closing, this, &PracticeSession::SaveSettings);
  window_.installEventFilter(this);
}

PracticeSession::~PracticeSession() = default;

void PracticeSession::ShowStep() {
  PracticeController& practice = *practice_;
  practice.SetRenderSuspended(true);
  practice.SettleLayout();
  // Saved settings load the text they name; the first text is loaded only without
  // them, or it would be decoded and wrapped for nothing.
  const bool apply = files_.Settings.ApplyState == SettingsApplyState::Loaded;
  if (!apply && !practice.ViewReady() && files_.Collection.EntryCount() > 0) {
    files_.Collection.MoveTo(1);
    LoadSelectedText();
  }
  practice.SetViewReady(true);
  if (apply) settings_->Apply(files_.Settings, [this] { LoadSelectedText(); });
  practice.SetRenderSuspended(false);
  // The settings may have left the text wrapped but not rendered.
  if (apply) practice.ShowPendingLines();
  // Without saved settings nothing has rendered yet: show the text as it will be
  // practised, caption included, from the first moment.
  if (!apply) practice.Render(true);
  TellDamage();
}

void PracticeSession::SetUpPanels(CompanionWindow& companion) {
  companion_ = &companion;
  // The info box, too, comes when something first has to be told.
  SetInfoDialogOwner(&window_);

  // Each road builds the panels first, then does what it always did.
  connect(&window_, &PracticeWindow::HelpClicked, this, [this] {
    if (EnsurePanels()) panels_->Open(Panel::Help);
  });
  connect(&window_, &PracticeWindow::OptionsClicked, this, [this] {
    if (EnsurePanels()) panels_->Open(Panel::Options);
  });
  connect(&window_, &PracticeWindow::CollectionClicked, this, [this] {
    if (EnsurePanels()) texts_->OpenBrowser();
  });
  connect(&window_, &PracticeWindow::AddTextClicked, this, [this] {
    if (EnsurePanels()) texts_->AddText();
  });
  connect(&window_, &PracticeWindow::EditTextClicked, this, [this] {
    if (EnsurePanels()) texts_->EditShownText();
  });
  connect(&window_, &PracticeWindow::ExportClicked, this, [this] {
    if (EnsurePanels()) export_->Run();
  });
  // Ctrl+P and the export picture's context menu print the sheet of the view.
  connect(PaperSheetAction::AddPrintEntry(window_), &QAction::triggered, this, [this] {
    if (!panels_->TakesKeys() && EnsurePanels()) paper_->Print();
  });
  connect(&window_, &PracticeWindow::CheckClicked, this, [this] {
    if (EnsurePanels()) check_->Start();
  });
  connect(&window_, &PracticeWindow::HintChanged, this, [this](const QString& hint) {
    // With no box yet there is nothing for an empty hint to take away.
    if (hint_box_ == nullptr && hint.isEmpty()) return;
    if (EnsurePanels()) hint_box_->HintChanged(hint);
  });
  const auto hide_hint = [this] {
    if (hint_box_ != nullptr) hint_box_->HideBox();
  };
  connect(&window_, &PracticeWindow::SurfacePressed, this, hide_hint);
  connect(&window_, &PracticeWindow::ToolbarToggled, this, hide_hint);
  // Text files dropped on the window go to the editor (see eventFilter).
  window_.setAcceptDrops(true);

  first_frame_view_ = window_.View();
  first_frame_view_->installEventFilter(this);
}

bool PracticeSession::EnsurePanels() {
  if (panels_built_ || companion_ == nullptr) return panels_built_;
  panels_built_ = true;
  CompanionWindow& companion = *companion_;
  ProgramInfoDialog();  // unless there is one already
  auto* about = new AboutBox(&window_);

  const QString folder = QString::fromStdString(files_.Folder.Path().string());
  auto* help = new HelpPanel(folder, &companion);
  panels_->Add(Panel::Help, help);
  connect(help, &HelpPanel::AboutRequested, about, &AboutBox::ShowOver);

  hint_box_ = new HintBox(
      window_, *panels_, [this] { return practice_->Options().Hints; }, &companion);

  // The collection browser and the text editor. The browser's list is filled from
  // the collection, which leaves its cursor on the last title: the practised text
  // stays the current one, and the list follows it.
  TextCollection& collection = files_.Collection;
  const std::int32_t current = collection.CurrentPosition();
  texts_ = new CollectionPanels(&window_, *panels_, collection, files_.Folder.TextsFilePath(),
                                companion, [this] { LoadSelectedText(); });
  collection.MoveTo(current);
  texts_->FollowCollectionCursor();
  connect(this, &PracticeSession::TextLoaded, texts_, &CollectionPanels::FollowCollectionCursor);

  auto* options = new OptionsPanel(*practice_, &companion);
  panels_->Add(Panel::Options, options);
  connect(options, &OptionsPanel::HintsSwitchedOff, hint_box_, &HintBox::Dismiss);
  export_ = new HtmlExportAction(*window_.View(), &window_);
  paper_ = new PaperSheetAction(*window_.View(), *practice_, &window_);
  export_->OfferPaper(paper_);

  // The typed recall check; a changed text takes its scores along.
  // A store brought to a new format opens in the background: what it shows follows.
  auto progress = std::make_unique<ProgressFile>(files_.Folder.Path() / "progress.sqlite", [this] {
    UpdateDueMark();
    texts_->Browser()->UpdateReviewStates();
  });
  check_ = new CheckController(*window_.TextArea(), *practice_, *keys_, std::move(progress));
  connect(texts_->Editor(), &TextEditor::CurrentTextChanged, check_, &CheckController::MoveHistory);

  // What to practise today: the same clock and the same store for the check, the
  // browser's states and the title bar's mark.
  const auto now = [this] { return clock_(); };
  check_->SetClock(now);
  texts_->Browser()->SetReviewSource({[this] { return check_->Records().Schedules(); }, now});
  connect(check_, &CheckController::CheckFinished, this, &PracticeSession::UpdateDueMark);
  connect(check_, &CheckController::CheckFinished, texts_->Browser(),
          &CollectionBrowser::FollowSchedules);
  connect(this, &PracticeSession::TextLoaded, this, &PracticeSession::UpdateDueMark);
  UpdateDueMark();
  return true;
}

void PracticeSession::UpdateDueMark() {
  if (check_ == nullptr) return;
  const auto schedule = check_->Records().ScheduleOf(check_->KeyOfCurrentText());
  const std::int64_t now = clock_();
  const ReviewState state = StateAt(schedule, now);
  window_.SetReviewDue(state.status == ReviewStatus::Due);
  if (due_timer_ == nullptr) {
    due_timer_ = new QTimer(this);
    due_timer_->setSingleShot(true);
    connect(due_timer_, &QTimer::timeout, this, &PracticeSession::UpdateDueMark);
  }
  due_timer_->stop();
  if (state.status != ReviewStatus::Later) return;
  // The text falls due as its day starts. The program looks again then, and at
  // least every hour, so a moved clock or a night of sleep is caught up with.
  constexpr std::int64_t kLongestWait = 3600;
  const std::int64_t wait =
      std::clamp<std::int64_t>(StartOfLocalDay(LocalDay(schedule->due)) - now, 1, kLongestWait);
  due_timer_->start(static_cast<int>(wait * 1000));
}

void PracticeSession::LoadSelectedText() {
  if (files_.Collection.EntryCount() == 0) return;
  // The text read ahead serves the first load, when it is the one to load.
  std::optional<FirstText> first = std::move(first_text_);
  first_text_.reset();
  if (first && first->Position == files_.Collection.CurrentPosition()) {
    practice_->LoadText(first->Entry.Title, std::move(first->Entry.Body), std::move(first->Scan));
  } else {
    TextEntry entry = files_.Collection.EntryAt();
    practice_->LoadText(entry.Title, std::move(entry.Body));
  }
  files_.Collection.MarkShown();
  emit TextLoaded();
}

bool PracticeSession::AskBeforeClosing() {
  if (!panels_built_) return true;
  TextEditor& editor = *texts_->Editor();
  if (panels_->IsShown(Panel::Editor) && editor.HoldsChanges()) {
    const int answer =
        ShowChoice(QStringLiteral("Keep your changes to the text?"), QStringLiteral("Save"),
                   QStringLiteral("Discard"), QStringLiteral("Cancel"));
    if (answer == 0) return false;
    // A text that could not be saved has been told and is kept in the collection:
    // the window stays, so it is not lost with it.
    if (answer == 1 && !editor.Accept()) return false;
  }
  if (check_->Asking()) {
    if (ShowInfo(QStringLiteral("End the check? Your answers so far will not be kept."),
                 QStringLiteral("End"), QStringLiteral("Continue")) != 1) {
      return false;
    }
    check_->Cancel();
  }
  return true;
}

void PracticeSession::SaveSettings() {
  const std::string error = settings_->Save(files_.Settings, files_.Folder.SettingsFilePath());
  if (error.empty()) return;
  // The window is going: say it on the terminal too, where it stays to be read.
  const std::string message = AppSettings::SaveFailureMessage(error);
  std::fprintf(stderr, "Versetta: %s\n", message.c_str());
  ShowInfo(QString::fromStdString(message));
}

void PracticeSession::TellDamage() {
  const std::string message = files_.Report.UserMessage();
  if (message.empty()) return;
  // After the window shows, so the message sits over it.
  QTimer::singleShot(0, &window_, [message] { ShowInfo(QString::fromStdString(message)); });
}

void PracticeSession::Run(KeyCommand command) {
  PracticeController& practice = *practice_;
  const MaskMode mode = practice.Mode();
  const auto toggle = [&practice](DisplayOption which) {
    practice.SetOption(which, !practice.OptionOn(which));
  };
  switch (command) {
    case KeyCommand::HideHelp:
      panels_->Close(Panel::Help);
      break;
    case KeyCommand::ShowHelp:
      window_.RunButton(FrameLayout::kHelp);
      break;
    case KeyCommand::ToggleFullScreen:
      window_.ToggleFullScreen();
      break;
    case KeyCommand::ShowBrowser:
      window_.RunButton(FrameLayout::kCollection);
      break;
    case KeyCommand::SelectCoverText:
      practice.SelectMode(MaskMode::CoverText);
      break;
    case KeyCommand::SelectShowAll:
      practice.SelectMode(MaskMode::ShowAll);
      break;
    case KeyCommand::SelectBeginnings:
      practice.SelectMode(MaskMode::Beginnings);
      break;
    case KeyCommand::SelectBlanks:
      practice.SelectMode(MaskMode::Blanks);
      break;
    case KeyCommand::ToggleSpreadEvenly:
      practice.ToggleSpreadEvenly();
      break;
    case KeyCommand::ToggleLineNumbers:
      toggle(DisplayOption::LineNumbers);
      break;
    case KeyCommand::ToggleShowLine:
      toggle(DisplayOption::ShowLine);
      break;
    case KeyCommand::ToggleShowOnClick:
      toggle(DisplayOption::ShowOnClick);
      break;
    case KeyCommand::CycleScramble:
      practice.SelectMode(mode == MaskMode::ScrambleWords ? MaskMode::ScrambleInside
                                                          : MaskMode::ScrambleWords);
      break;
    case KeyCommand::CycleFirstLetter:
      practice.SelectMode(mode == MaskMode::FirstLetter ? MaskMode::FirstLetterBlanks
                                                        : MaskMode::FirstLetter);
      break;
    case KeyCommand::AmountUp:
      practice.StepAmount(+1);
      break;
    case KeyCommand::AmountDown:
      practice.StepAmount(-1);
      break;
    case KeyCommand::PreviousMode:
      practice.StepMode(-1);
      break;
    case KeyCommand::NextMode:
      practice.StepMode(+1);
      break;
    case KeyCommand::ToggleToolbar:
      window_.ToggleToolbar();
      break;
    case KeyCommand::StartQuickReveal:
      practice.StartQuickReveal();
      break;
    case KeyCommand::EndQuickReveal:
      practice.EndQuickReveal();
      break;
    case KeyCommand::FontLarger:
      practice.ChangeFontSize(PracticeController::FontStep::Larger);
      break;
    case KeyCommand::FontSmaller:
      practice.ChangeFontSize(PracticeController::FontStep::Smaller);
      break;
    case KeyCommand::FontReset:
      practice.ChangeFontSize(PracticeController::FontStep::Reset);
      break;
    case KeyCommand::StartCheck:
      if (EnsurePanels()) check_->Start();
      break;
  }
}

bool PracticeSession::eventFilter(QObject* watched, QEvent* event) {
  if (watched == first_frame_view_ && event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    first_frame_view_ = nullptr;
    // The frame reaches the screen after this paint. The panels follow once the
    // loop is back and has done whatever already waits (a first-frame report, say).
    QCoreApplication::postEvent(this, new QEvent(BuildPanelsEvent()), Qt::LowEventPriority);
    return false;
  }
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      if (!shown_once_) {
        shown_once_ = true;
        ShowStep();
      }
      return false;
    case QEvent::Close:
      if (AskBeforeClosing()) return false;
      event->ignore();
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return EnsurePanels() && texts_->TakeDrag(*event);
    default:
      return false;
  }
}

void PracticeSession::customEvent(QEvent* event) {
  if (event->type() != BuildPanelsEvent()) return;
  EnsurePanels();
  emit FirstFrameShown();
}

}  // namespace versetta
