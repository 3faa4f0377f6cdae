// The collection browser and the editor on a large collection, each measured
// against a baseline from the same run and printed as ratios:
//
//   BrowserOpen          RefreshTitleList of 20,000 titles, the selection of the
//                        current title, show, layout and one paint
//   ListWidgetFill       the same titles as one QListWidget item each, the same
//                        current row, show, layout and one paint
//   FilterKeystroke      one keystroke in the filter box: the matching titles
//                        selected as one change, and the repaint that follows
//   PasteAcceptLoad      a 1 MB body from the clipboard into the editor, Accept
//                        (store, save, rebuild the list, load into the practice view)
//   PasteOnly, LoadOnly  its two costly steps on their own
//   SaveCollection       Save of the same collection, 1 MB text included
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>

#include "app/companion_window.h"
#include "app/practice_session.h"
#include "bench_window.h"
#include "browser/collection_browser.h"
#include "browser/title_list_model.h"
#include "browser/title_list_view.h"
#include "collection/text_collection.h"
#include "dialogs/info_dialog.h"
#include "editor/collection_panels.h"
#include "editor/text_editor.h"
#include "practice/panel_host.h"
#include "practice/practice_window.h"
#include "ratio_reporter.h"

namespace {

using versetta::CollectionBrowser;
using versetta::TextCollection;

constexpr int kTitles = 20000;
constexpr int kBodyBytes = 1 << 20;

// Titles of two to four made-up words, so that a short filter matches titles
// scattered all over the list.
std::vector<QString> MakeTitles() {
  static const char* const kSyllables[] = {"an",  "bel", "lee", "ra", "ven", "so",  "net", "ode",
                                           "mar", "tin", "el",  "gy", "sea", "kin", "dom", "vo"};
  std::mt19937 random(7);
  std::vector<QString> titles;
  for (int i = 0; i < kTitles; ++i) {
    QString title;
    const int words = 2 + static_cast<int>(random() % 3);
    for (int w = 0; w < words; ++w) {
      if (w > 0) title += QLatin1Char(' ');
      const int syllables = 1 + static_cast<int>(random() % 3);
      for (int s = 0; s < syllables; ++s) title += QLatin1String(kSyllables[random() % 16]);
    }
    title[0] = title[0].toUpper();
    titles.push_back(title.left(25));
  }
  return titles;
}

std::u16string U16(const QString& text) { return text.toStdU16String(); }

// About 1 MB of lines of verse-like text, lines joined by newlines as a clipboard gives them.
QString LargeBody() {
  static const char* const kWords[] = {"It",   "was",  "many", "and",     "a",     "year",
                                       "ago,", "In",   "a",    "kingdom", "by",    "the",
                                       "sea,", "That", "a",    "maiden",  "there", "lived"};
  QString body;
  body.reserve(kBodyBytes + 100);
  int word = 0;
  while (body.size() < kBodyBytes) {
    for (int w = 0; w < 9; ++w) {
      if (w > 0) body += QLatin1Char(' ');
      body += QLatin1String(kWords[word++ % 18]);
    }
    body += QLatin1Char('\n');
  }
  return body;
}

struct Setup {
  std::vector<QString> titles = MakeTitles();
  QTemporaryDir data;
  std::filesystem::path texts = std::filesystem::path(data.path().toStdString()) / "bench.dat";
  TextCollection collection;
  std::unique_ptr<CollectionBrowser> browser;

  Setup() {
    for (auto it = titles.rbegin(); it != titles.rend(); ++it)
      collection.InsertEntry(U16(*it), u"body");
    browser = std::make_unique<CollectionBrowser>(collection, texts);
    browser->resize(706, 509);
  }
};

std::unique_ptr<Setup> the_setup;

void BrowserOpen(benchmark::State& state) {
  CollectionBrowser& browser = *the_setup->browser;
  for (auto _ : state) {
    browser.RefreshTitleList();
    browser.SelectCollectionCursor();
    browser.show();
    browser.List()->repaint();
    state.PauseTiming();
    browser.hide();
    state.ResumeTiming();
  }
  state.counters["titles"] = browser.Count();
}

void ListWidgetFill(benchmark::State& state) {
  QListWidget list;
  list.resize(706, 418);
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (auto _ : state) {
    list.clear();
    for (const QString& title : the_setup->titles) list.addItem(title);
    list.setCurrentRow(list.count() - 1);
    list.show();
    list.repaint();
    state.PauseTiming();
    list.hide();
    state.ResumeTiming();
  }
  state.counters["titles"] = list.count();
}

void FilterKeystroke(benchmark::State& state) {
  CollectionBrowser& browser = *the_setup->browser;
  browser.RefreshTitleList();
  browser.show();
  auto* filter = browser.findChild<QLineEdit*>("filterBox");
  filter->setText("a");
  int matched = 0;
  bool longer = false;
  for (auto _ : state) {
    // "an" and "a" in turn: each keystroke selects thousands of scattered titles.
    longer = !longer;
    filter->setText(longer ? "an" : "a");
    browser.List()->repaint();
  }
  matched = static_cast<int>(browser.List()->selectionModel()->selectedIndexes().size());
  browser.hide();
  state.counters["selected"] = matched;
}

// The filter's matching alone, without the selection and the paint.
void FilterMatching(benchmark::State& state) {
  CollectionBrowser& browser = *the_setup->browser;
  browser.RefreshTitleList();
  auto* model = static_cast<versetta::TitleListModel*>(browser.List()->model());
  for (auto _ : state) benchmark::DoNotOptimize(model->Matching("an"));
}

// The real window: the add picture's action with 1 MB on the clipboard, then Accept.
struct Window {
  QTemporaryDir data;
  versetta::PracticeWindow form;
  versetta::PracticeSession session{form, data.path().toStdString()};
  versetta::CompanionWindow companion;
  versetta::InfoDialog* info = new versetta::InfoDialog(&form);

  Window() {
    session.SetUpPanels(companion);
    form.show();
    session.EnsurePanels();
    QApplication::processEvents();
  }
  versetta::CollectionPanels& Panels() {
    return *form.findChild<versetta::CollectionPanels*>("collectionPanels");
  }
};

std::unique_ptr<Window> the_window;

void PasteAcceptLoad(benchmark::State& state) {
  Window& window = *the_window;
  QGuiApplication::clipboard()->setText(LargeBody());
  TextCollection& collection = window.session.Files().Collection;
  for (auto _ : state) {
    window.Panels().AddText();
    QApplication::processEvents();
    window.Panels().Editor()->Accept();
    QApplication::processEvents();
    state.PauseTiming();
    collection.DeleteAt({1});
    state.ResumeTiming();
  }
  state.counters["body_bytes"] = kBodyBytes;
}

// The two halves of the above: the paste into the editor, and the load of the
// accepted text into the practice view.
void PasteOnly(benchmark::State& state) {
  Window& window = *the_window;
  QGuiApplication::clipboard()->setText(LargeBody());
  for (auto _ : state) {
    window.Panels().AddText();
    QApplication::processEvents();
  }
  window.Panels().Editor()->Cancel();
}

void LoadOnly(benchmark::State& state) {
  Window& window = *the_window;
  TextCollection& collection = window.session.Files().Collection;
  collection.InsertEntry(u"Large", U16(LargeBody()));
  for (auto _ : state) {
    collection.MoveTo(1);
    window.session.LoadSelectedText();
    QApplication::processEvents();
  }
  collection.DeleteAt({1});
}

void SaveCollection(benchmark::State& state) {
  Window& window = *the_window;
  TextCollection& collection = window.session.Files().Collection;
  collection.InsertEntry(u"Large", U16(LargeBody()));
  const auto path = window.session.Files().Folder.TextsFilePath();
  for (auto _ : state) collection.SaveCollection(path);
  collection.DeleteAt({1});
}

BENCHMARK(BrowserOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ListWidgetFill)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FilterKeystroke)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FilterMatching)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PasteAcceptLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PasteOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LoadOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SaveCollection)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  versetta::bench::QuietMaskWarnings();
  the_setup = std::make_unique<Setup>();
  the_window = std::make_unique<Window>();
  const int status = versetta::bench::RunWithRatios(
      argc, argv,
      {{"BrowserOpen/min_time:1.000", "ListWidgetFill/min_time:1.000", 1.0, true},
       {"FilterKeystroke/min_time:1.000", "ListWidgetFill/min_time:1.000", 0.1, true},
       {"PasteAcceptLoad/min_time:2.000", "SaveCollection/min_time:1.000", 400.0}});
  the_window.reset();
  the_setup.reset();
  return status;
}
