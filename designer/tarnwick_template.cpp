/*
 * Supplies the fixed lines of a fresh background file and writes them out. The list is built on
 * the first call and shared afterwards, so callers receive a reference that stays valid until the
 * program ends.
 */
#include "designer/tarnwick_template.h"

#include "platform/cp1251.h"
#include "platform/files.h"

namespace designer {

const std::vector<std::string>& BackgroundTemplateLines() {
  static const std::vector<std::string> lines = [] {
    // Round brackets matter: with braces the string would hold two characters, "3" (code 51) and
    // "-".
    const std::string rule(51, '-');
    // Only the Cyrillic headings need converting, as plain ASCII is the same in cp1251. Four keys
    // start with a yes or no instead of an empty value.
    return std::vector<std::string>{
        // "офомления" is misspelt in every template ever written; kept so.
        vcl::Utf8ToCp1251("---элементы офомления заднего плана:"),
        "*screencolor*#",
        "*fon*name*#",
        "*bigfon*name*#",
        "*framevert*name*#",
        "*framevert*widthinpixels*#",
        "*frametransparent*no#",
        "*framehoriz*name*#",
        "*framehoriz*heightinpixels*#",
        "*bottomrightcorner*name*#",
        "*bottomleftcorner*name*#",
        "*uprightcorner*name*#",
        "*upleftcorner*name*#",
        "*corner*heightinpixels*#",
        "*cornertransparent*no#",
        rule,
        vcl::Utf8ToCp1251("---вступительное аудио"),
        "*sound*#",
        "",
        "*video*#",
        "*videoscreen*widthinpixels*#",
        "*videoscreen*heightinpixels*#",
        "*videoscreen*leftinpixels*#",
        "*videoscreen*topinpixels*#",
        "*videoscreenvisible*yes#",
        "*videoscreenreplay*yes#",
        rule,
        "",
    };
  }();
  return lines;
}

void WriteBackgroundTemplate(const std::string& fileName) { vcl::WriteAllLines(fileName, BackgroundTemplateLines()); }

}  // namespace designer
