#pragma once

#include <memory>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/config/RefTask.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

enum class TaskState { Doing = 0, Complete = 1 };

// One task and how far it has come: the saved counter of its type, until it reaches the task's condition.
class TaskInfo {
public:
    static constexpr const char* TASK_COMPLETE = "TaskComplete";

    explicit TaskInfo(const RefTask* ref) : refTask(ref) {}

    const RefTask* refTask;
    TaskState taskState = TaskState::Doing;

    void Refresh();
    int CurValue() const { return m_curValue; }
    // Reaching the condition completes the task once: it is saved and the shop hears of it.
    void SetCurValue(int value);

private:
    int m_curValue = 0;
};

// Tasks over counters of the player-profile layer. The game carries it but never starts it, so its table is
// never loaded and every task lookup misses: the shop items a task unlocks stay locked.
class TaskMgr : public Singleton<TaskMgr> {
public:
    std::vector<std::unique_ptr<TaskInfo>> taskInfoList;

    void Init();
    void Clear();
    bool TaskHasComplete(int taskId) const;
    TaskInfo* GetTaskInfo(int taskId) const;
    // Saves a counter and refreshes the tasks that count it.
    void TaskValueChange(TaskType taskType, int value);

private:
    void OnTaskValueChange(const Args& _objs);
    bool registered_ = false;
};

}  // namespace game
