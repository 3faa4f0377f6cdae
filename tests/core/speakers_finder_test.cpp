// Speakers found in short scripts of each layout, and texts that only look like one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speakers/script_finder.h"
#include "storage/utf8_codec.h"

namespace versetta {
namespace {

// A speaker as the tests expect it: the name in UTF-8 and the number of speeches. The defaulted ==
// lets EXPECT_EQ compare whole vectors.
struct Found {
  std::string name;
  std::size_t speeches;
  bool operator==(const Found&) const = default;
};

// Found by gtest through argument-dependent lookup, so failures print "HAMLET x2" instead of raw
// bytes.
void PrintTo(const Found& found, std::ostream* out) {
  *out << found.name << " x" << found.speeches;
}

// One character per source line: '.' plain, 'd' direction, 'h' heading, a lower-case
// letter a speech of speaker 0 ('a'), 1 ('b') ..., a capital that speaker's name alone.
std::string Kinds(const Script& script) {
  // Builds one character per entry of script.lines. Example: a speech line of speaker 1 gives 'b',
  // and that speaker's name alone gives 'B'. A kind missing from the switch adds nothing, which
  // shortens the string.
  std::string out;
  for (const ScriptLine& line : script.lines) {
    switch (line.kind) {
      case LineKind::kPlain:
        out += '.';
        break;
      case LineKind::kDirection:
        out += 'd';
        break;
      case LineKind::kHeading:
        out += 'h';
        break;
      case LineKind::kSpeech:
        out += static_cast<char>('a' + line.speaker);
        break;
      case LineKind::kSpeakerName:
        out += static_cast<char>('A' + line.speaker);
        break;
    }
  }
  return out;
}

// Keeps the order of script.speakers, so each expected vector must list speakers in that same
// order.
std::vector<Found> Speakers(const Script& script) {
  std::vector<Found> out;
  for (const Speaker& speaker : script.speakers) {
    out.push_back({Utf8Codec::Encode(speaker.name), speaker.speeches});
  }
  return out;
}

struct FinderCase {
  const char* what;
  std::string text;
  std::vector<Found> speakers;  // empty: not a script
  // One character per source line, blank lines included, in the code set out by Kinds.
  std::string kinds;
};

// Each row's kinds string has one character per line, and the final "\n" adds no line. Example,
// the screenplay row: "INT. KITCHEN - NIGHT" is 'h', each blank '.', "Mary pours coffee." 'd',
// "MARY (V.O.)" 'A' with its speech 'a', "JOHN" 'B', "(quietly)" 'd', "Then why stay?" 'b', and so
// on, giving "h.d.Aa.Bdb.d.Aa.Bb.d". Rows with no speakers must also come back with no speakers
// and every line plain.
const std::vector<FinderCase> kCases = {
    {"names and colons",
     "HAMLET: To be, or not to be.\nOPHELIA: Good my lord.\n"
     "HAMLET: Ha, ha! Are you honest?\nOPHELIA: My lord?\n",
     {{"HAMLET", 2}, {"OPHELIA", 2}},
     "abab"},
    {"headings, a direction in brackets, a speech going on over two lines",
     "ACT I\nSCENE 2. A room of state in the castle.\n[Enter HAMLET and HORATIO]\n"
     "Hamlet (aside): A little more than kin,\nand less than kind.\nHoratio: My lord.\n"
     "Hamlet: Horatio!\nHoratio: Here, my lord.\n",
     {{"Hamlet", 2}, {"Horatio", 2}},
     "hhdaabab"},
    {"a direction in brackets over two lines ends the speech before it",
     "ANNA: Where is he?\n[She goes to the window\nand looks out.]\nSilence.\n"
     "BORIS: Gone.\nANNA: Gone?\nBORIS: Gone.\n",
     {{"ANNA", 2}, {"BORIS", 2}},
     "adddbab"},
    {"full stops as printed plays have them, abbreviations merged with full names",
     "HAMLET. To be, or not to be, that is the question.\n"
     "Hor. My lord, I came to see your father's funeral.\n"
     "Ham. I pray thee, do not mock me.\nHORATIO. Indeed, my lord, it followed hard upon.\n"
     "Enter Ghost.\nHam. Look, my lord, it comes!\n",
     {{"HAMLET", 3}, {"HORATIO", 2}},
     "ababda"},
    {"an abbreviation that could be either of two names stays apart",
     "ANNA. One.\nANNE. Two.\nANNA. Three.\nANNE. Four.\nANN. Five.\n",
     {{"ANNA", 2}, {"ANNE", 2}, {"ANN", 1}},
     "ababc"},
    {"a name alone, as in screenplays; extensions and parentheticals are the same speaker",
     "INT. KITCHEN - NIGHT\n\nMary pours coffee.\n\n"
     "                    MARY (V.O.)\n          I never wanted this.\n\n"
     "                    JOHN\n          (quietly)\n          Then why stay?\n\n"
     "John walks out.\n\n                    MARY (CONT'D)\n          Because of you.\n\n"
     "                    JOHN (O.S.)\n          Goodbye.\n\nCUT TO:\n",
     {{"MARY", 2}, {"JOHN", 2}},
     "h.d.Aa.Bdb.d.Aa.Bb.d"},
    {"Fountain: forced names, a section, a forced heading, a line in italics marks",
     "# Act One\n\n.THE BRIDGE\n\n@McCLANE\nYippee.\n\n@HANS\nMister Mc.\n\n"
     "_They stare._\n\n@McCLANE\nHans.\n\n@HANS\nJohn.\n",
     {{"McCLANE", 2}, {"HANS", 2}},
     "h.h.Aa.Bb.d.Aa.Bb"},
    {"names in capitals with a full stop alone over verse, as printed plays have them",
     "HAMLET.\nTo be, or not to be, that is the question:\nWhether 'tis nobler in the mind\n\n"
     "OPHELIA.\nGood my lord,\nHow does your honour?\n\nHAMLET.\nI humbly thank you.\n\n"
     "OPHELIA.\nMy lord.\n",
     {{"HAMLET", 2}, {"OPHELIA", 2}},
     "Aaa.Bbb.Aa.Bb"},
    {"names alone in capitals with the speech below, no blank lines between",
     "ROMEO\nBut soft, what light\nthrough yonder window breaks?\nJULIET\nAy me.\n"
     "ROMEO\nShe speaks.\nJULIET\nO Romeo.\n",
     {{"ROMEO", 2}, {"JULIET", 2}},
     "AaaBbAaBb"},
    {"a shouted line inside a speech is no new speaker",
     "ROMEO\nI SWEAR\nby the moon.\n\nJULIET\nO swear not.\n\nROMEO\nWhat shall I swear by?\n\n"
     "JULIET\nDo not swear at all.\n",
     {{"ROMEO", 2}, {"JULIET", 2}},
     "Aaa.Bb.Aa.Bb"},
    {"Hebrew, names and colons",
     "המלט: להיות או לא להיות\nאופליה: אדוני הטוב\nהמלט: הא הא\nאופליה: אדוני?\n",
     {{"המלט", 2}, {"אופליה", 2}},
     "abab"},
    {"Arabic, names and colons",
     "هاملت: أكون أو لا أكون\nأوفيليا: سيدي\nهاملت: نعم\nأوفيليا: لا\n",
     {{"هاملت", 2}, {"أوفيليا", 2}},
     "abab"},
    {"Chinese, a full-width colon, a heading",
     "第一幕\n哈姆雷特：生存还是毁灭\n奥菲利娅：殿下\n哈姆雷特：哈哈\n奥菲利娅：殿下？\n",
     {{"哈姆雷特", 2}, {"奥菲利娅", 2}},
     "habab"},
    {"Cyrillic, capitals and full stops, a heading",
     "ДЕЙСТВИЕ ПЕРВОЕ\nГАМЛЕТ. Быть или не быть.\nОФЕЛИЯ. Принц!\nГАМЛЕТ. Да.\n"
     "ОФЕЛИЯ. Нет.\n",
     {{"ГАМЛЕТ", 2}, {"ОФЕЛИЯ", 2}},
     "habab"},
    {"a speaker with one speech counts once the pattern is clear",
     "ANNA: One.\nBORIS: Two.\nANNA: Three.\nBORIS: Four.\nMESSENGER: The king is dead.\n",
     {{"ANNA", 2}, {"BORIS", 2}, {"MESSENGER", 1}},
     "ababc"},
    // Texts that are no script.
    {"a poem with a colon",
     "Love bade me welcome: yet my soul drew back,\nLove: a flame that burns and will not "
     "die.\nGuilty of dust and sin.\n",
     {},
     "..."},
    {"a list of names", "HAMLET\nOPHELIA\nHORATIO\nHAMLET\nOPHELIA\n", {}, "....."},
    {"a letter", "Dear John:\nI hope this finds you well.\nYours,\nMary\n", {}, "...."},
    {"a sermon quoting",
     "Jesus said: Love one another.\nAnd Peter answered: Lord, where are you going?\n"
     "Jesus said: Where I go you cannot follow.\nPeter answered: Why not now?\n",
     {},
     "...."},
    {"prose with words and full stops at the lines' starts",
     "Yes. I will come tomorrow.\nNo. You will not.\nYes. I will.\nNo. Never.\n",
     {},
     "...."},
    {"Chinese quoting: he said, she said",
     "他说：你好\n她说：再见\n他说：好的\n她说：好吧\n",
     {},
     "...."},
    {"Hebrew quoting: Jesus said",
     "ישוע אמר: אהבו זה את זה\nפטרוס אמר: לאן\nישוע אמר: לשם\nפטרוס אמר: למה\n",
     {},
     "...."},
    {"one speaker only", "ANNA: One.\nANNA: Two.\nBORIS: Three.\n", {}, "..."},
    {"a numbered list", "1. Eggs\n2. Milk\n1. Eggs again\n2. Milk again\n", {}, "...."},
};

TEST(FindSpeakers, Layouts) {
  for (const FinderCase& row : kCases) {
    // Names the row in any failure inside this loop pass.
    SCOPED_TRACE(row.what);
    const Script script = FindSpeakers(Utf8Codec::Decode(row.text));
    // A text counts as a script exactly when its row lists speakers.
    EXPECT_EQ(script.is_script, !row.speakers.empty());
    EXPECT_EQ(Speakers(script), row.speakers);
    EXPECT_EQ(Kinds(script), row.kinds);
  }
}

}  // namespace
}  // namespace versetta
