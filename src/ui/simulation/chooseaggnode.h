#pragma once
#include <optional>

#include <QDialog>

#include "engine/run/runnotifier.h"

// The question of a run whose network has no aggregation node: take the first node, or go back
// to planning. Closing the dialog otherwise answers neither.
class CChooseAggNode : public QDialog {
    Q_OBJECT
public:
    explicit CChooseAggNode(QWidget* parent = nullptr);

    // Shows the dialog modally; a queued test answer is returned without showing it.
    static AggNodeChoice ask(QWidget* parent);
    static void setNextAnswer(AggNodeChoice choice);

private:
    static std::optional<AggNodeChoice> s_NextAnswer;
};
