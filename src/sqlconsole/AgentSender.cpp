/*
 * Gives AgentSender's defaulted destructor its one definition, outside the class.
 */
#include "sqlconsole/AgentSender.h"

AgentSender::~AgentSender() = default;
