#pragma once
// The forms' status line: a message on the status panel with a short flash
// of its gauge and two beeps. The message stays until the next one.
#include <QString>

class ElasticPanel;

void DispElaMsg(ElasticPanel& panel, const QString& message);
