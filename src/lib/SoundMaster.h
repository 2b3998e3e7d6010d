#pragma once
// All sound of the app by id: one current music track, one channel per effect id.
#include <memory>
#include <string>

class Main;
class MySoundManager;

class SoundMaster {
  public:
    /// Builds the sound table (effects created at once, music on first play) and applies
    /// the saved sound setting.
    explicit SoundMaster(Main* main = nullptr);
    ~SoundMaster();

    void playBGM(const std::string& id);  ///< nothing if id is already current
    void stopBGM();
    void chudanBGM();
    void rePlayBGM();
    void playSE(const std::string& id);  ///< cuts off a running play of the same id
    void stopSEAll();
    void chudanSEAll();
    void rePlaySEAll();
    void volOffBGM();
    void volOffSE();
    void volOnBGM();
    void volOnSE();

    std::shared_ptr<MySoundManager> manager;
};
