#pragma once
// Installs the reply-token routes that the controls and the dice-set cache
// answer: the controls of this folder by class, and the dice-set cache for
// text requesters and for the dice-set name prompts. Called at start-up.
namespace ControlRoutes {
void Install();
}
