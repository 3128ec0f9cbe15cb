// The GL side of the interface layer: Dear ImGui's OpenGL 3 backend draws what the layer built.

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "platform/render/Graphics.h"
#include "platform/render/GuiLayer.h"

namespace chimera {

bool Graphics::StartGui(std::string& error) {
  if (guiStarted_) return true;
  if (!device_) {
    error = "the interface needs GL to draw";
    return false;
  }
  if (!ImGui::GetCurrentContext()) {
    error = "the interface has no context";
    return false;
  }
  // GLSL 3.30 matches the core context the window asks for.
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "the interface's GL backend does not start";
    return false;
  }
  guiStarted_ = true;
  return true;
}

void Graphics::StopGui() {
  if (!guiStarted_) return;
  if (ImGui::GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
  guiStarted_ = false;
}

void Graphics::DrawGui() {
  if (!gui_ || !gui_->visible() || !guiStarted_ || !device_ || !ImGui::GetCurrentContext()) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  gui_->Build();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace chimera
