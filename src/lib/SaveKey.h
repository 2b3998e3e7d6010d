#pragma once
// The keys of the save store, named in one place: a key misspelt at one reader or writer
// would silently read as 0 or make a new key, so every use names them through these.
struct SaveKey {
    static constexpr const char* ini = "ini";                        ///< first-run set-up done
    static constexpr const char* review_flg = "review_flg";          ///< review prompt state
    static constexpr const char* zenkai_nanido = "zenkai_nanido";    ///< select page's level
    static constexpr const char* unLockData = "unLockData";          ///< number of open levels
    static constexpr const char* stage_data = "stage_data";          ///< per-stage records
    static constexpr const char* saisoku_time = "saisoku_time";      ///< in a record: best time
    static constexpr const char* stageClear_Flg = "stageClear_Flg";  ///< in a record: cleared
    static constexpr const char* install = "install";                ///< install reported
    static constexpr const char* lastAppData = "lastAppData";  ///< time of the last deactivate
    static constexpr const char* soundNg = "soundNg";          ///< sound muted
    static constexpr const char* pushFlg = "pushFlg";          ///< push registration asked
};
