/*
 * Latches the contact flag; repeated contacts leave it set.
 */
#include "game/Obstacle.h"

void Obstacle::Collided() { currentlyCollided = true; }
