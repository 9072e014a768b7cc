/*
 * Opens and closes a menu panel through the "IsOpen" flag of its Animator, which OnCreate looks
 * up; until then IsOpen answers false and SetIsOpen does nothing.
 */
#include "game/Scripts/Menu/Menu.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace game {

bool Menu::IsOpen() const {
    return _animtor && _animtor->GetBool("IsOpen");
}

void Menu::SetIsOpen(bool open) {
    if (_animtor) _animtor->SetBool("IsOpen", open);
}

void Menu::OnCreate() {
    _animtor = Object().GetComponent<owie::Animator>();
    // The panel fills its anchor area exactly.
    if (auto* rect = Object().GetComponent<owie::RectTransform>()) rect->SetOffsets({0, 0}, {0, 0});
}

void Menu::ResetObject() {
    Object().SetActive(false);
}

// Searches the whole world, not only this panel's children. A name that isn't found, or an object
// already inactive, is passed over.
void Menu::DisableObject(std::string gameObjectName) {
    owie::SceneObject* o = Object().GetWorld().Find(gameObjectName);
    if (o && o->ActiveSelf()) o->SetActive(false);
}

void Menu::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<Menu>("Menu")
        .Operation("ResetObject", &Menu::ResetObject)
        .Operation("DisableObject", &Menu::DisableObject)
        .Validate([](const Menu& m, owie::LoadContext& ctx) {
            // Reported at validation because the other methods stay silent when there is no
            // Animator.
            if (!m.Object().GetComponent<owie::Animator>())
                ctx.Problem("a menu panel needs an Animator with \"IsOpen\"");
        });
}

}  // namespace game
