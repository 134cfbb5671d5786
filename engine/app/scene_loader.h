#pragma once
// Scene files. A scene is XML, resource path "scenes/<name>" with the extension ".scene":
//
//   <scene>
//     <object name="Canvas">
//       <rect anchorMin="0 0" anchorMax="1 1" pivot="0.5 0.5" position="0 0" size="0 0"/>
//       <Canvas referenceResolution="1920 1080" match="0.5"/>
//       <object name="tlHod">
//         <rect anchorMin="0.5 0" anchorMax="0.5 0" position="0 120" size="300 120"/>
//         <Image color="1 0 0 1"/>
//         <Button onClick="ovladanie.hodKockami"/>
//       </object>
//     </object>
//     <object name="kocka1" active="true" position="0 4 0" rotation="0 90 0" scale="1 1 1">
//       <MeshRenderer mesh="die" texture="Textures/d6/d6-green-dots"/>
//       <Die/>
//     </object>
//   </scene>
//
// <object> nests objects; its attributes are name (required), active, position, rotation (Euler degrees)
// and scale. <rect> makes it a UI object: anchorMin, anchorMax, pivot, position (the anchored position)
// and size (the size delta), in canvas units. Every other element is a component by its registered type
// name, its attributes the component's settings. Anything unknown or malformed fails the whole load.

#include "engine/core/math.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Builds a scene from XML text. `file` names the source in error messages. `screenSize` places the UI.
Result<std::unique_ptr<Scene>> parseScene(std::string_view xml, const std::string& file,
                                          const std::string& name, Vec2 screenSize);
// The textures a scene file names (the values of its "texture" and "sprite" attributes), read without
// building the scene, so that they can be decoded while the window opens. Empty when the file is missing or
// malformed: loading the scene reports that.
std::vector<std::string> sceneTextureHints(const std::string& name);
// Resolves "scenes/<name>" among the resource roots and parses it.
Result<std::unique_ptr<Scene>> loadSceneFile(const std::string& name, Vec2 screenSize);

} // namespace engine
