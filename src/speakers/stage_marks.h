// What in a script is never a speaker: scene headings ("ACT I", "SCENE 2",
// "INT. KITCHEN - NIGHT", "第一幕") and stage directions written on their own line
// ("[Exit Ghost]", "(beat)", "_He sits._", "CUT TO:", "Enter Hamlet."). Each test
// takes a line with its surrounding spaces already trimmed.
#pragma once

#include <string_view>

namespace versetta {

bool IsHeadingLine(std::u16string_view trimmed);

enum class DirectionForm { kNone, kBrackets, kBracketOpen, kParentheses, kOther };
DirectionForm DirectionOfLine(std::u16string_view trimmed);

}  // namespace versetta
