#pragma once

// A small scene that shows the renderer until the game scene exists: lit boxes on a ground, a
// camera that circles them, a fountain of particles and a bobbing box driven by an animator.
namespace content {

void BuildRenderDemo();

}  // namespace content
