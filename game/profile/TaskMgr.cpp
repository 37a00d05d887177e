/*
 * Completes tasks once saved counters reach their conditions. A counter is saved first and then
 * announced by type; the handler refreshes the tasks of that type, which read the value back from
 * the save. Completion has its own saved flag per task, and nothing here turns a completed task
 * back to Doing.
 */
#include "game/profile/TaskMgr.h"

#include <string>

#include "engine/log/Log.h"
#include "game/core/LocalSave.h"

namespace game {

void TaskInfo::Refresh() {
    if (!refTask) return;
    // The flag outranks the counter, so a completed task stays complete even if its counter later
    // drops.
    if (LocalSave::GetBool(std::string(TASK_COMPLETE) + std::to_string(refTask->TaskId), false)) {
        taskState = TaskState::Complete;
        return;
    }
    SetCurValue(LocalSave::GetInt(refTask->TaskType, 0));
}

void TaskInfo::SetCurValue(int value) {
    m_curValue = value;
    // With a condition of 10, a value of 9 stops here and 10 goes on. The Complete test keeps
    // later gains from announcing the task again.
    if (!refTask || taskState == TaskState::Complete || m_curValue < refTask->Condition) return;
    LocalSave::SetBool(std::string(TASK_COMPLETE) + std::to_string(refTask->TaskId), true);
    // Set before the message, so a listener that asks TaskHasComplete gets true.
    taskState = TaskState::Complete;
    Send::SendMsg(SendType::TaskComplete, MakeArgs(refTask->TaskId));
}

void TaskMgr::Init() {
    taskInfoList.clear();
    for (auto [id, row] : RefTask::cacheMap()) {
        (void)id;
        taskInfoList.push_back(std::make_unique<TaskInfo>(&row));
        // Can already send TaskComplete, when a saved counter meets the condition but the flag was
        // not yet set.
        taskInfoList.back()->Refresh();
    }
    if (!registered_) {
        Send::RegisterMsg(SendType::TaskValueChange, Listener<&TaskMgr::OnTaskValueChange>(this));
        registered_ = true;
    }
}

void TaskMgr::Clear() {
    if (!registered_ || !GameContext::currentOrNull()) return;
    Send::UnregisterMsg(SendType::TaskValueChange, Listener<&TaskMgr::OnTaskValueChange>(this));
    registered_ = false;
}

TaskInfo* TaskMgr::GetTaskInfo(int taskId) const {
    for (const auto& t : taskInfoList)
        if (t->refTask && t->refTask->TaskId == taskId) return t.get();
    return nullptr;
}

bool TaskMgr::TaskHasComplete(int taskId) const {
    const TaskInfo* info = GetTaskInfo(taskId);
    if (!info) {
        engine::logError("taskinfo is null:" + std::to_string(taskId));
        return false;
    }
    return info->taskState == TaskState::Complete;
}

void TaskMgr::TaskValueChange(TaskType taskType, int value) {
    // Saved before the message, because the refresh it triggers reads the save and not the
    // argument.
    LocalSave::SetInt(taskType, value);
    Send::SendMsg(SendType::TaskValueChange, MakeArgs(taskType));
}

void TaskMgr::OnTaskValueChange(const Args& _objs) {
    TaskType type{};
    if (!ArgAt(_objs, 0, type)) return;
    for (const auto& t : taskInfoList)
        if (t->refTask && t->refTask->TaskType == type) t->Refresh();
}

}  // namespace game
