// The practice window's render path on a long text against QPlainTextEdit showing
// the same text at the same size, measured in the same run and printed as ratios:
//
//   WindowRender         Render(true) of the real window (engine, view, scroll bar,
//                        gutter, caption) and one paint
//   PlainTextEditShow    setPlainText of the view's lines, layout and one paint
//   WindowResize         a resize of the view: its Rewrap and Render(false), and
//                        one paint
//   PlainTextEditWrap    setPlainText of the text, wrapped by the widget to the
//                        same width, layout and one paint
//
// The window is the real PracticeWindow at its designed 800 x 600, offscreen, so the view
// has the size a person sees.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <string>

#include "app/practice_session.h"
#include "bench_window.h"
#include "engine/cover_mark.h"
#include "practice/practice_controller.h"
#include "practice/practice_window.h"
#include "ratio_reporter.h"
#include "view/practice_view.h"

namespace {

using versetta::PracticeSession;
using versetta::PracticeView;
using versetta::PracticeWindow;

constexpr int kWords = 50000;
constexpr auto kMode = versetta::MaskMode::CoverText;  // covered words are bars, the costliest look

std::u16string LongText() { return versetta::bench::LongPracticeText(kWords); }

// The real window with its session, shown, practising the long text.
struct Window {
  QTemporaryDir data;
  PracticeWindow form;
  PracticeSession session{form, data.path().toStdString()};
  std::u16string text = LongText();

  Window() {
    form.show();
    QApplication::processEvents();
    session.Practice().LoadText(u"A long text", text);
    session.Practice().SelectMode(kMode);
    QApplication::processEvents();
  }
  PracticeView& View() const { return *form.View(); }
};

std::unique_ptr<Window> the_window;

// The view's lines as the stock widget would show them: cover marks dropped.
QString ShownText(const PracticeView& view) {
  QString plain = QString::fromStdU16String(view.Text());
  plain.remove(QChar(versetta::kCoverMark16));
  plain.remove(QLatin1Char('\r'));
  return plain;
}

// The stock widget at the view's size, in the view's font, its viewport as large
// as the view.
void SetUpEdit(QPlainTextEdit& edit, QPlainTextEdit::LineWrapMode wrap) {
  const PracticeView& view = the_window->View();
  edit.setLineWrapMode(wrap);
  edit.setReadOnly(true);
  edit.setFrameShape(QFrame::NoFrame);
  edit.setFont(view.font());
  edit.resize(view.size());
  edit.show();
  QApplication::processEvents();
}

void WindowRender(benchmark::State& state) {
  PracticeSession& session = the_window->session;
  PracticeView& view = the_window->View();
  for (auto _ : state) {
    session.Practice().Render(true);
    view.repaint();
  }
  state.counters["lines"] = view.DisplayLineCount();
}

void PlainTextEditShow(benchmark::State& state) {
  const QString shown = ShownText(the_window->View());
  QPlainTextEdit edit;
  SetUpEdit(edit, QPlainTextEdit::NoWrap);
  for (auto _ : state) {
    edit.setPlainText(shown);
    benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    edit.viewport()->repaint();
  }
  state.counters["lines"] = edit.document()->blockCount();
}

// The view one character narrower and back, in turn: each step is a real resize,
// which the session answers with Rewrap and Render(false).
void WindowResize(benchmark::State& state) {
  PracticeView& view = the_window->View();
  const QSize size = view.size();
  const int narrower = size.width() - view.TextWidth(u"m");
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    view.resize(narrow ? narrower : size.width(), size.height());
    view.repaint();
  }
  view.resize(size);
  QApplication::processEvents();
  state.counters["lines"] = view.DisplayLineCount();
}

void PlainTextEditWrap(benchmark::State& state) {
  const QString text = QString::fromStdU16String(the_window->text).remove(QLatin1Char('\r'));
  QPlainTextEdit edit;
  SetUpEdit(edit, QPlainTextEdit::WidgetWidth);
  for (auto _ : state) {
    edit.setPlainText(text);
    benchmark::DoNotOptimize(edit.document()->documentLayout()->documentSize());
    edit.viewport()->repaint();
  }
  state.counters["lines"] = edit.document()->blockCount();
}

BENCHMARK(WindowRender)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlainTextEditShow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(WindowResize)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(PlainTextEditWrap)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  versetta::bench::QuietMaskWarnings();
  the_window = std::make_unique<Window>();
  const PracticeView& view = the_window->View();
  std::printf("text area %dx%d, view %dx%d, %d view lines\n", the_window->form.TextArea()->width(),
              the_window->form.TextArea()->height(), view.width(), view.height(),
              view.DisplayLineCount());
  const int status = versetta::bench::RunWithRatios(
      argc, argv,
      {{"WindowRender/min_time:1.000", "PlainTextEditShow/min_time:1.000", 0.5, true},
       {"WindowResize/min_time:1.000", "PlainTextEditWrap/min_time:1.000", 0.35, true}});
  the_window.reset();
  return status;
}
