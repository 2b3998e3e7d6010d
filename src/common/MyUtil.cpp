#include "common/MyUtil.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/StageSheetError.h"
#include "game/Main.h"
#include "platform/DisplayObject.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\n' || c == '\r'; }

/// Splits at every occurrence of sep (an empty sep gives the whole text as one piece).
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        out.push_back(s);
        return out;
    }
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

/// Whether t reads as a number the way the board build reads one (leading number, then
/// only spaces or tabs), that number in v.
bool readsAsNumber(const std::string& t, double& v) {
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    if (end == t.c_str()) return false;
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return end && *end == '\0' && !std::isnan(v);
}

std::string twoDigits(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

}  // namespace

int MyUtil::xGetRandom(int nMin, int nMax) {
    double r = rt::Runtime::get().randomUnit();
    return static_cast<int>(std::floor(r * (nMax - nMin + 1))) + nMin;
}

std::string MyUtil::trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isTrimmed(s[b])) ++b;
    while (e > b && isTrimmed(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void MyUtil::webOpen(const std::string& url) {
    try {
        rt::Runtime::get().browser().open(url);
    } catch (...) {
        // The browser is a convenience; failing to open it must not disturb the game.
    }
}

std::array<std::string, 2> MyUtil::secToArray2(int sec) {
    if (sec <= 0) return {"00", "00"};
    return {twoDigits(sec / 60), twoDigits(sec % 60)};
}

rt::Point MyUtil::getGlobalPoint(const rt::DisplayObject& d) { return d.localToGlobal({0, 0}); }

void MyUtil::_review() {
    Main* m = Main::getInstance();
    if (!m || m->domain.empty()) return;  // no app server configured: nothing to open
    webOpen("http://" + m->domain + "/api_v1/review.php?app_id=" + std::to_string(m->appID));
}

StageSheet MyUtil::textToArrayArray(const std::string& text, const std::string& sep) {
    StageSheet sheet(1);  // slot 0 empty
    for (const std::string& line : split(trim(text), "\r")) {
        if (line.empty()) break;  // an empty line ends the table
        std::vector<std::string> values(1);
        for (const std::string& v : split(trim(line), sep)) {
            if (v.empty()) break;  // an empty value ends the line
            values.push_back(v);
        }
        sheet.push_back(std::move(values));
    }
    return sheet;
}

void MyUtil::checkSheetNumbers(const StageSheet& sheet, int stage) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    for (std::size_t line = 1; line < sheet.size(); ++line)
        for (std::size_t col = 1; col < sheet[line].size(); ++col) {
            double v = 0;
            if (!readsAsNumber(sheet[line][col], v) || (v >= lo && v <= hi)) continue;
            throw StageSheetError(stage, static_cast<int>(line),
                                  "value " + std::to_string(col) + " ('" + sheet[line][col] +
                                      "') is out of range for a sheet code");
        }
}

StageSheet MyUtil::textFieldToArrayArray(const rt::TextField& tf, const std::string& sep) {
    return textToArrayArray(tf.text, sep);
}

TextList MyUtil::textToArray(const std::string& text, const std::string& sep) {
    TextList list(1);
    for (const std::string& piece : split(trim(text), sep)) {
        if (piece.empty()) break;
        list.push_back(piece);
    }
    return list;
}

TextList MyUtil::textFieldToArray(const rt::TextField& tf, const std::string& sep) {
    return textToArray(tf.text, sep);
}
