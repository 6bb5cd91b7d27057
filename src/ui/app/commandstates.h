#pragma once

// The window's commands (file commands, edit, language, the map's reload) are enabled by the state
// of the project, the page and the run. They are checked as often as an idle loop would; whoever
// has just changed that state asks for the check at once.
class CCommandStates {
public:
    virtual ~CCommandStates() = default;
    virtual void refreshCommandStates() = 0;
};
