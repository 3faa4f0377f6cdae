// Not a test: a picture of the collection browser with each text's review state, for
// the docs (run under xvfb-run, with a window manager):
//   review_screenshot_tool browser.png [window.png]
// window.png: the first text, which is due, with the mark in the title bar.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>
#include <filesystem>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "browser/collection_browser.h"
#include "collection/text_collection.h"
#include "dialogs/info_dialog.h"
#include "editor/collection_panels.h"
#include "practice/practice_window.h"
#include "recall/progress_store.h"

namespace {

// Saves a shot of the screen area around the window's frame, so the title bar and window-manager
// frame appear; returns whether the file was written.
bool Grab(const QWidget& window, const QString& path) {
  // Grows the frame by 8 pixels on every side: a frame of 800 by 600 at (40, 40) becomes 816 by
  // 616 at (32, 32).
  const QRect frame = window.frameGeometry().adjusted(-8, -8, 8, 8);
  return window.screen()
      ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
      .save(path);
}

// Texts checked days ago with a share of words right, and one never checked.
void WriteFolder(const std::filesystem::path& folder) {
  struct Text {
    const char16_t* title;
    // A negative value means the text is inserted but gets no check.
    int days_ago;  // -1: never checked
    int right;     // of 20
  };
  const Text texts[] = {
      {u"Annabel Lee", 40, 20}, {u"Ozymandias", 3, 20},           {u"The Raven", 2, 9},
      {u"Sonnet 18", 1, 18},    {u"Ode to a Nightingale", -1, 0}, {u"The Tyger", 12, 17}};
  std::filesystem::create_directories(folder);
  versetta::TextCollection collection;
  collection.OpenCollection(folder / "texts.dat");
  auto store = versetta::ProgressStore::Open((folder / "progress.sqlite").string()).store;
  const std::int64_t now = std::time(nullptr);
  for (auto it = std::rbegin(texts); it != std::rend(texts); ++it) {
    const std::u16string body = std::u16string(it->title) + u"\r\nA line to learn by heart.";
    collection.InsertEntry(it->title, body);
    if (it->days_ago < 0) continue;
    // The first value is now less whole days of 86400 seconds: 3 days ago gives now minus 259200.
    versetta::CheckRecord check{now - it->days_ago * 86400, 5, 7, 20, it->right, 60, {}};
    // One missed entry per wrong word, numbered after the right ones: "The Raven", with 9 right,
    // gets numbers 10 to 20.
    for (int i = it->right; i < 20; ++i)
      check.missed.push_back({static_cast<std::uint32_t>(i + 1), "w"});
    // The progress key pairs the title as UTF-8 with the hash of the exact body inserted, line
    // break included.
    store->AddCheck({QString::fromStdU16String(it->title).toStdString(), versetta::BodyHash(body)},
                    check);
  }
  collection.SaveCollection(folder / "texts.dat");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Without an output path the tool exits with 2.
  if (argc < 2) return 2;
  QTemporaryDir data;
  // The temporary folder, and the store in it, last only as long as `data`, until main returns.
  WriteFolder(std::filesystem::path(data.path().toStdString()) / "Versetta");
  versetta::PracticeWindow window;
  versetta::PracticeSession session(window, data.path().toStdString());
  versetta::CompanionWindow companion;
  new versetta::InfoDialog(&window);
  session.SetUpPanels(companion);
  window.move(40, 40);
  window.show();
  session.EnsurePanels();
  auto& panels = *window.findChild<versetta::CollectionPanels*>("collectionPanels");
  const QString path = QString::fromLocal8Bit(argv[1]);
  // Three timers run in order: the browser opens at 800 ms, the first picture is taken at 1600 ms,
  // and the second at 2400 ms.
  QTimer::singleShot(800, &window, [&] { panels.OpenBrowser(); });
  const QString window_path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTimer::singleShot(1600, &window, [&] {
    if (!Grab(window, path)) QApplication::exit(1);
    if (window_path.isEmpty()) QApplication::exit(0);
    // Hides the browser so the second picture shows the practice window alone.
    panels.Browser()->hide();
  });
  // Exits with 0 only if the second picture was saved.
  QTimer::singleShot(2400, &window, [&] { QApplication::exit(Grab(window, window_path) ? 0 : 1); });
  return QApplication::exec();
}
