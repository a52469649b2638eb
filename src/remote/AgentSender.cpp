/*
 * Gives the abstract sender interface its out-of-line destructor.
 */
#include "remote/AgentSender.h"

// Every derived destructor calls this, so it needs a body.
AgentSender::~AgentSender() = default;
