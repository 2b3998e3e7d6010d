#pragma once
// The sound tables: effects (one channel per id) and music (one current track).
#include <map>
#include <memory>
#include <string>

class MySound;

class MySoundManager {
  public:
    /// Volume factors of the recorded level.
    static constexpr double VOLME_0 = 0;
    static constexpr double VOLME_10 = 0.1;
    static constexpr double VOLME_20 = 0.2;
    static constexpr double VOLME_30 = 0.3;
    static constexpr double VOLME_40 = 0.4;
    static constexpr double VOLME_50 = 0.5;
    static constexpr double VOLME_60 = 0.6;
    static constexpr double VOLME_70 = 0.7;
    static constexpr double VOLME_80 = 0.8;
    static constexpr double VOLME_90 = 0.9;
    static constexpr double VOLME_100 = 1;
    static constexpr double VOLME_110 = 1.1;
    static constexpr double VOLME_120 = 1.2;
    static constexpr double VOLME_130 = 1.3;
    static constexpr double VOLME_140 = 1.4;
    static constexpr double VOLME_150 = 1.5;
    static constexpr double VOLME_160 = 1.6;
    static constexpr double VOLME_170 = 1.7;
    static constexpr double VOLME_180 = 1.8;
    static constexpr double VOLME_190 = 1.9;
    static constexpr double VOLME_200 = 2;
    static constexpr double VOLME_210 = 2.1;
    static constexpr double VOLME_220 = 2.2;
    static constexpr double VOLME_230 = 2.3;
    static constexpr double VOLME_240 = 2.4;
    static constexpr double VOLME_250 = 2.5;
    static constexpr double MAX_VOL = VOLME_250;
    static constexpr int SE_LOOPS = 1;       ///< effects play once
    static constexpr int BGM_LOOPS = 30000;  ///< music repeats (practically for ever)

    MySoundManager();
    ~MySoundManager();

    /// Registers an effect / a music track. An empty or known id is ignored (the first
    /// registration wins); the volume is capped at 2.5. createNow builds the sound at once.
    void addSE(const std::string& id, const std::string& soundClass, int startTime, int loops,
               double vol, bool createNow = true);
    void addBGM(const std::string& id, const std::string& soundClass, int startTime, int loops,
                double vol, bool createNow = false);

    void playBGM(const std::string& id);
    void stopBGM();
    void chudanBGM();
    void rePlayBGM();
    void playSE(const std::string& id);
    void stopSEAll();
    void chudanSEAll();
    void rePlaySEAll();
    void volOffBGM();
    void volOffSE();
    void volOnBGM();
    void volOnSE();

    std::map<std::string, std::shared_ptr<MySound>> seArr;   ///< effects by id
    std::map<std::string, std::shared_ptr<MySound>> bgmArr;  ///< music by id
    std::string nowBGM;  ///< id of the current music track, "" when none

    MySound* se(const std::string& id) const;
    MySound* bgm(const std::string& id) const;
};
