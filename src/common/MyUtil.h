#pragma once
// Static helpers: stage sheet parsing, random integers, trimming, the browser, times as
// two-digit texts, global positions and the review page.
#include <array>
#include <string>
#include <vector>

#include "platform/Geom.h"

namespace rt {
class DisplayObject;
class TextField;
}  // namespace rt

/// A stage sheet: lines numbered from 1, values numbered from 1, all texts. Slot 0 of every
/// list is empty, so a list's size is its count plus one.
using StageSheet = std::vector<std::vector<std::string>>;
/// A list of texts numbered from 1 (slot 0 empty).
using TextList = std::vector<std::string>;

class MyUtil {
  public:
    /// Random integer from nMin to nMax, both included.
    static int xGetRandom(int nMin, int nMax);
    /// The text without its leading and trailing spaces, line feeds and carriage returns.
    static std::string trim(const std::string& s);
    /// Opens the address in the system browser; errors are ignored.
    static void webOpen(const std::string& url);
    /// Minutes and seconds as texts with at least two digits ("00","00" for 0 or less).
    static std::array<std::string, 2> secToArray2(int sec);
    /// Stage position of the object's origin.
    static rt::Point getGlobalPoint(const rt::DisplayObject& d);
    /// Opens the review page of the app server in the browser.
    static void _review();

    /// Stage sheet syntax: lines at "\r" up to the first empty line, values at `sep` up to
    /// the first empty value.
    static StageSheet textFieldToArrayArray(const rt::TextField& tf, const std::string& sep = ",");
    static StageSheet textToArrayArray(const std::string& text, const std::string& sep = ",");
    /// Refuses a sheet holding a value that reads as a number the board build cannot take
    /// (infinite, or beyond the range of int): throws StageSheetError naming `stage`, the
    /// line and the value. Runs where a sheet comes in, so the build never converts one.
    static void checkSheetNumbers(const StageSheet& sheet, int stage);
    /// List syntax: pieces at `sep` up to the first empty piece (pieces not trimmed).
    static TextList textFieldToArray(const rt::TextField& tf, const std::string& sep = "\r");
    static TextList textToArray(const std::string& text, const std::string& sep = "\r");
};
