// Text blocks and lists of the main screen and, through a Ura ScreenBuild,
// the text blocks of the Ura screen.
//
// A text block is a column of word-wrapped labels, one per non-empty line,
// each directly under the one before. All labels of one build share one
// running label index from 0: label i sits at place i of TextLineLabels, and
// TextLabelMap tells for each block where its labels start and how many there
// are. A list is a borderless list box whose items are the list's lines.
#pragma once
#include "screen/description.h"
#include "screen/host.h"
#include "screen/vostrel_serv_backpic.h"

namespace screen {

// This unit's measure readers and centre flag.
MeasureReader& NadpisiMeasures(BuilderHost& host);

// Lists, then text blocks, of the main screen, from TaskFolder +
// "allbacktexts.txt".
void BuildTextsAndLists(BuilderHost& host);
// Lists 1 to 10 into Lists.
void BuildLists(BuilderHost& host);
// Text blocks 1 to 50 into TextLineLabels and TextLabelMap.
void BuildTexts(BuilderHost& host);

// The text block builder on any screen, reading b.file with b's value key
// case and b.reader. A main build (MainScreenBuild) gives blocks 1 to 50 with
// the width limit kept off the right edge; a Ura build (UraScreenBuild with
// the Ura texts file) gives blocks 1 to 25, no such limit and Ura label names.
// Either way the running label index starts at 0 and both TextLineLabels and
// TextLabelMap are filled afresh.
void BuildTexts(const ScreenBuild& b);

// The defaults that several builders share.
int DefaultFontSize();                  // screen height / 40, rounded
int NineTenths(int clientWidth);        // client width / 10 * 9, rounded

}  // namespace screen
