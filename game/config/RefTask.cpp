/*
 * Reads a task's id, type and condition number from one raw row.
 */
#include "game/config/RefTask.h"

namespace game {

void RefTask::LoadByLine(const RawRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<game::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

}  // namespace game
