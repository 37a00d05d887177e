#pragma once

#include <map>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

// Antiques: the number of the next antique to hand out, the two tutorial flags, the multiplier of every
// antique and the state of the marker now in the scene.
class AntiqueMgr : public Singleton<AntiqueMgr> {
public:
    static constexpr int MAX_ID = 30;
    static constexpr const char* ANTIQUE_SAVE_INDEX = "ANTIQUE_SAVE_INDEX";
    static constexpr const char* ANTIQUE_TEACH = "ANTIQUE_TEACH";
    static constexpr const char* ANTIQUE_FIRST_TEACH = "ANTIQUE_FIRST_TEACH";

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    int AntiqueSaveIdnex() const { return m_antiqueSaveIndex; }
    void SetAntiqueSaveIdnex(int value);
    bool AntiqueTeach() const { return m_antiqueTeach; }
    void SetAntiqueTeach(bool value);
    bool AntiqueFirstTeach() const { return m_antiqueFirstTeach; }
    void SetAntiqueFirstTeach(bool value);

    // The antique the window digs out: the running number up to MAX_ID, then a random one 1..MAX_ID on
    // every call.
    int GetAntiqueIndex() const;
    // The antique's product multiplier, 0 for an unknown index (0 = no antique).
    float GetAnitqueMul(int index) const;

    void OnCheckAntiqueTeach(const Args& args);
    void OnCreateAntique(const Args& args);
    void OnClearAntiqueView(const Args& args);
    void OnRecycleAntique(const Args& args);

    int m_antiqueSaveIndex = 1;
    bool m_antiqueTeach = true;
    bool m_antiqueFirstTeach = true;
    // A marker was created since start-up; the last one was recycled untapped; one waits for its tap.
    bool IsAlreadyShowAntique = false;
    bool IsRecycleyAntique = true;
    bool IsWaitClick = false;
    std::map<int, float> AddMulDic;
};

}  // namespace game
