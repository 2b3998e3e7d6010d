#pragma once
// The game's own check of its save as it starts: a store that was set up on an earlier
// launch but holds a value the game cannot use (a text where a number belongs, a level past
// the last, a flag of 5) keeps every valid value, and the rest is brought into range or to
// its default. The file as it was is copied aside first, with a message. What the game
// reads with a meaning of its own is left as it is: an absent key (it reads as 0) and a
// numeric `ini` (0 asks for the first-run set-up).
#include <string>
#include <vector>

#include "platform/Value.h"

namespace rt {
class Store;
}

class SaveRepair {
  public:
    static constexpr int LEVEL_MIN = 1;    ///< unLockData and zenkai_nanido: level 1 ...
    static constexpr int LEVEL_MAX = 9;    ///< ... to 9
    static constexpr int REVIEW_MAX = 2;   ///< review_flg: 0 never asked, 1 asked, 2 done
    static constexpr int TIME_NONE = -1;   ///< saisoku_time of a stage without a clear
    static constexpr int TIME_MAX = 5999;  ///< the clock stops at 99:59
    static constexpr int STAGES = 54;      ///< stage_data holds stages 1 to 54

    /// The data brought into shape; `changes` says what was changed ("unLockData 99 -> 9").
    /// Data without `ini` or with an `ini` reading as 0 (a store to be set up) comes back
    /// as it is.
    static rt::Value repaired(const rt::Value& data, std::vector<std::string>& changes);

    /// Checks the store's data; when anything must change, keeps a copy of the file as
    /// <file>.corrupt-N (message on standard error), then repairs the data and flushes it.
    /// True when the data was changed.
    static bool atStart(rt::Store& store);
};
