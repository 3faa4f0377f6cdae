// Not a test: pictures of the practice view holding Hebrew, Arabic, Chinese and Thai
// in "Show all", "First letter" and "Cover text", to look at (run under xvfb-run):
//   script_screenshot_tool out_folder
#include <QApplication>
#include <QDir>

#include "engine/practice_engine.h"
#include "view/practice_view.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // With no output folder named it returns 2 and makes no picture at all.
  if (argc < 2) return 2;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const std::pair<const char*, std::u16string> texts[] = {
      {"hebrew", u"בְּרֵאשִׁית בָּרָא אֱלֹהִים\r\nדוד קנה 120 ספרים מ John Smith\r\nHello שלום"},
      {"arabic", u"بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ\r\nكتاب مدرسة جميلة 42"},
      {"chinese", u"床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。"},
      {"thai", u"สวัสดีครับ ผมชื่อสมชาย\r\nภาษาไทยง่ายนิดเดียว น้ำ"},
  };
  const std::pair<const char*, versetta::MaskMode> modes[] = {
      {"show_all", versetta::MaskMode::ShowAll},
      {"first_letter", versetta::MaskMode::FirstLetter},
      {"cover_text", versetta::MaskMode::CoverText},
  };
  // Each of the four texts is shown in each of the three modes, so twelve pictures are written,
  // each named text_mode.png, for example hebrew_first_letter.png.
  for (const auto& [name, text] : texts) {
    for (const auto& [mode_name, mode] : modes) {
      versetta::PracticeView view;
      view.resize(520, 110);
      view.SetFontSize(14);
      view.show();
      // A new view, source and engine are built for every picture, each the same way, so no
      // picture carries anything over from the ones before it.
      versetta::RandomSource random(3);
      versetta::PracticeEngine engine(random);
      engine.SetText(text);
      // Rewrap reads the view's width function and client width, which is why the view is sized
      // and its font set before this line.
      engine.Rewrap(view.MakeWidthFunction(), view.ClientTextWidth());
      engine.SetMode(mode);
      engine.SetAmount(5);
      view.SetLines(engine.Render(true).lines);
      // The queued layout and paint run before the grab, so the picture shows the lines just set.
      QApplication::processEvents();
      const QString file = folder.filePath(QStringLiteral("%1_%2.png").arg(name, mode_name));
      // The first picture that cannot be saved ends the run with 1; those already written stay in
      // the folder.
      if (!view.grab().save(file)) return 1;
    }
  }
  return 0;
}
