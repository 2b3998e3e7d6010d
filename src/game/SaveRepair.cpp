#include "game/SaveRepair.h"

#include <algorithm>
#include <cmath>

#include "lib/SaveKey.h"
#include "platform/Store.h"

namespace {

/// A value as the message shows it: numbers as written, texts quoted, others by kind.
std::string shown(const rt::Value& v) {
    if (v.isNumber()) return v.toString();
    if (v.isString()) return "\"" + v.toString().substr(0, 20) + "\"";
    if (v.isList()) return "a list";
    if (v.isRecord()) return "a record";
    return "nothing";
}

class Fixer {
  public:
    explicit Fixer(std::vector<std::string>& changes) : changes_(changes) {}

    /// A whole number from lo to hi: kept when it is one, else clamped when it is a number
    /// (or a text reading as one), else `fallback`.
    void number(rt::Value& v, const std::string& name, int lo, int hi, int fallback) {
        if (v.isNumber() && std::floor(v.toNumber()) == v.toNumber() && v.toNumber() >= lo &&
            v.toNumber() <= hi)
            return;
        int to = fallback;
        const double d = v.isNumber() || v.isString() ? v.toNumber() : NAN;
        if (std::isfinite(d) && !(v.isString() && v.toString().empty()))
            to = static_cast<int>(std::clamp(std::trunc(d), double(lo), double(hi)));
        set(v, name, to);
    }
    /// 0 or 1; anything else is the default 0 (a flag of 5 or "abc" says nothing sure).
    void flag(rt::Value& v, const std::string& name, int hi = 1) {
        if (v.isNumber() && (v.toNumber() == 0 || v.toNumber() == 1 ||
                             (hi > 1 && std::floor(v.toNumber()) == v.toNumber() &&
                              v.toNumber() >= 0 && v.toNumber() <= hi)))
            return;
        set(v, name, 0);
    }
    /// TIME_NONE, or a time the clock can show.
    void bestTime(rt::Value& v, const std::string& name) {
        if (v.isNumber() && std::floor(v.toNumber()) == v.toNumber() &&
            (v.toNumber() == SaveRepair::TIME_NONE ||
             (v.toNumber() >= 0 && v.toNumber() <= SaveRepair::TIME_MAX)))
            return;
        const double d = v.isNumber() ? v.toNumber() : NAN;
        int to = SaveRepair::TIME_NONE;
        if (std::isfinite(d) && d >= 0)
            to = static_cast<int>(std::min(std::trunc(d), double(SaveRepair::TIME_MAX)));
        set(v, name, to);
    }
    void note(const std::string& what) { changes_.push_back(what); }

  private:
    std::vector<std::string>& changes_;
    void set(rt::Value& v, const std::string& name, int to) {
        changes_.push_back(name + " " + shown(v) + " -> " + std::to_string(to));
        v = to;
    }
};

rt::Value defaultStageRecord() {
    return rt::Value::Record{{SaveKey::saisoku_time, SaveRepair::TIME_NONE},
                             {SaveKey::stageClear_Flg, 0}};
}

}  // namespace

rt::Value SaveRepair::repaired(const rt::Value& data, std::vector<std::string>& changes) {
    rt::Value d = data;
    if (!d.isRecord() || !d.has(SaveKey::ini)) return d;
    Fixer fix(changes);
    rt::Value& ini = d[SaveKey::ini];
    if (ini.isNumber()) {
        // A number keeps its meaning: reading as 0 it asks for the first-run set-up, which
        // writes every key it owns anew; any other is a store set up on an earlier launch
        // (only 1 lets the start-up totals count).
        if (ini.toInt() == 0) return d;
    } else {
        // A text, list or record would read as 0 and wipe the progress: the store was set up.
        changes.push_back(std::string(SaveKey::ini) + " " + shown(ini) + " -> 1");
        ini = 1;
    }
    // Absent keys read as 0, as every reader takes them; only present values are checked.
    if (d.has(SaveKey::unLockData))
        fix.number(d[SaveKey::unLockData], SaveKey::unLockData, LEVEL_MIN, LEVEL_MAX, LEVEL_MIN);
    if (d.has(SaveKey::zenkai_nanido))
        fix.number(d[SaveKey::zenkai_nanido], SaveKey::zenkai_nanido, LEVEL_MIN, LEVEL_MAX,
                   LEVEL_MIN);
    if (d.has(SaveKey::review_flg))
        fix.flag(d[SaveKey::review_flg], SaveKey::review_flg, REVIEW_MAX);
    if (d.has(SaveKey::soundNg)) fix.flag(d[SaveKey::soundNg], SaveKey::soundNg);
    if (!d.has(SaveKey::stage_data)) return d;

    rt::Value& stages = d[SaveKey::stage_data];
    if (!stages.isList()) {
        fix.note(std::string(SaveKey::stage_data) + " " + shown(stages) +
                 " -> every stage uncleared");
        stages = rt::Value::List(STAGES + 1);  // slot 0 stays empty
        for (int n = 1; n <= STAGES; ++n)
            stages.list()[static_cast<size_t>(n)] = defaultStageRecord();
        return d;
    }
    // Stages past the list's end are absent: they read as uncleared.
    rt::Value::List& list = stages.list();
    const size_t last = list.empty() ? 0 : std::min(list.size() - 1, size_t{STAGES});
    for (size_t n = 1; n <= last; ++n) {
        rt::Value& rec = list[n];
        const std::string name = std::string(SaveKey::stage_data) + "[" + std::to_string(n) + "]";
        if (!rec.isRecord()) {
            fix.note(name + " " + shown(rec) + " -> uncleared");
            rec = defaultStageRecord();
            continue;
        }
        if (rec.has(SaveKey::stageClear_Flg))
            fix.flag(rec[SaveKey::stageClear_Flg], name + "." + SaveKey::stageClear_Flg);
        if (rec.has(SaveKey::saisoku_time))
            fix.bestTime(rec[SaveKey::saisoku_time], name + "." + SaveKey::saisoku_time);
    }
    return d;
}

bool SaveRepair::atStart(rt::Store& store) {
    std::vector<std::string> changes;
    rt::Value fixed = repaired(store.data, changes);
    if (changes.empty()) return false;
    std::string what;
    for (size_t i = 0; i < changes.size() && i < 4; ++i) what += (i ? ", " : "") + changes[i];
    if (changes.size() > 4) what += " and " + std::to_string(changes.size() - 4) + " more";
    // The copy comes first: should it fail, the file stays as it was until the next flush.
    const bool kept =
        store.keepCopy("holds values the game cannot use (" + what + "); the valid ones are kept");
    store.data = std::move(fixed);
    if (kept) store.flush();
    return true;
}
