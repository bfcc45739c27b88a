/*
 * Turns circuit input into effects in the world: a data bit of a block, a power level for a cell,
 * or a sign's text shown to players. Each Simulate compares the present input with what the
 * element remembers and acts on a change, so a steady input does not repeat the effect. The block
 * and sign elements also limit how quickly they can act again, one by circuit steps and the other
 * by game time. Terrain and other subsystems are reached through CircuitWorld.
 */
#include "game/subsystems/circuits/ActuatorElements.h"

#include <algorithm>
#include <vector>

#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/blocks/circuits/CellPowerSubsystem.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // The remembered input starts from bit 0 of the block, so a block already switched on does not
    // take a steady high input for an edge. The edge step starts at the present step, so the first
    // write waits ten steps.
    DataBitActuatorElement::DataBitActuatorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace,
                                                   int value)
        : CircuitElement(subsystem, cellFace), lastEdgeStep(subsystem.CurrentStep()),
          inputState((CellValue::Data(value) & 1) != 0 ? 1.0f : 0.0f)
    {
    }

    bool DataBitActuatorElement::Simulate()
    {
        CircuitSubsystem& circuits = OwnerSubsystem();
        const int step = circuits.CurrentStep();
        // The old edge step is kept because the wait below is measured from it, even when this
        // call records a new edge.
        const int previous = lastEdgeStep;
        const float input = CountHighInputs() > 0 ? 1.0f : 0.0f;
        if (IsHigh(input) != IsHigh(inputState))
            lastEdgeStep = step;
        inputState = input;
        // The write waits until the input has been steady for ten steps. With the last edge at 100
        // and a flip at 104, it queues for 110; there 110 - 104 is 6, so it queues for 114 and
        // writes then. A flip long after the previous edge is written at once.
        if (step - previous < 10)
        {
            circuits.QueueElement(*this, previous + 10);
            return false;
        }
        const Game::CellFace& home = CellFaces()[0];
        // The cell is read afresh, so data bits changed by others since the last call are kept;
        // only bit 0 is set or cleared, as in data 6 to 7 and back.
        const int value = CircuitWorld::ReadCell(circuits, home.X, home.Y, home.Z);
        const int data = IsHigh(inputState) ? CellValue::Data(value) | 1 : CellValue::Data(value) & ~1;
        CircuitWorld::ChangeCell(circuits, home.X, home.Y, home.Z, CellValue::WithData(value, data));
        return false;
    }

    namespace
    {
        // Covering all the faces of the cell lets the element take input from any side.
        std::vector<Game::CellFace> SixFaces(const Engine::Point3& point)
        {
            std::vector<Game::CellFace> faces;
            for (int face = 0; face < 6; ++face)
                faces.emplace_back(point.X, point.Y, point.Z, face);
            return faces;
        }
    }

    CellPowerElement::CellPowerElement(CircuitSubsystem& subsystem, const Engine::Point3& point)
        : CircuitElement(subsystem, SixFaces(point))
    {
    }

    int CellPowerElement::PowerLevel(float voltage)
    {
        // The factor just under 16 makes a voltage of 1.0 come out as 15, giving level 8. A
        // voltage of 0.5 comes out as 7 and gives 0, and 8/15 gives 1; lower voltages are held at
        // 0.
        return std::max(static_cast<int>(voltage * 15.999f) - 7, 0);
    }

    bool CellPowerElement::Simulate()
    {
        const int level = PowerLevel(CircuitWorld::MaxInputVoltage(*this));
        // The power subsystem is told only of changes, so a voltage that moves within one level
        // causes no call.
        if (level != lastLevel)
        {
            lastLevel = level;
            const Game::CellFace& home = CellFaces()[0];
            CircuitWorld::Find<CellPowerSubsystem>(OwnerSubsystem())
                .SetPower(Engine::Point3(home.X, home.Y, home.Z), level);
        }
        return false;
    }

    SignMessageElement::SignMessageElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : CircuitElement(subsystem, cellFace)
    {
    }

    std::string SignMessageElement::MessageText(const SignData& sign)
    {
        std::string text;
        for (std::size_t i = 0; i < sign.Lines.size(); ++i)
        {
            if (i > 0)
                text += '\n';
            text += sign.Lines[i];
        }
        // Carriage returns go before the trimming, as one at the end would stop the loop below.
        // Lines "A", "\r" and "" become just "A"; blank lines between texts stay.
        std::erase(text, '\r');
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    Engine::Color SignMessageElement::MessageColor(const SignData& sign)
    {
        // The message has one colour, so the first line's colour stands for the whole sign.
        Engine::Color color = sign.Colors[0];
        if (color == SignData::DefaultTextColor)
            color = Engine::Color::White;
        const int top = std::max({color.R(), color.G(), color.B()});
        // A black line would not brighten: it shows in the message colour.
        if (top == 0)
            return Engine::Color::White;
        // Scaling by the strongest channel keeps the hue while making it as bright as it can be:
        // (100, 50, 0) is multiplied by 2.55, which brings red to 255. The test above also rules
        // out a division by zero.
        return color * (255.0f / static_cast<float>(top));
    }

    bool SignMessageElement::Simulate()
    {
        const int high = CountHighInputs();
        const double now = CircuitWorld::GameTime(OwnerSubsystem());
        // A message needs a rearmed input and more than half a second since the last one. After
        // one at 10.0, a new pulse at 10.3 shows nothing but leaves the element armed, so a call
        // at 10.6 with the input still high shows it.
        if (high > 0 && armed && !(lastShown && now - *lastShown <= 0.5))
        {
            // The pulse is used up even when no sign data is found; the input must then go low
            // before another try.
            armed = false;
            lastShown = now;
            const Game::CellFace& home = CellFaces()[0];
            const SignData* sign = CircuitWorld::Find<SignSubsystem>(OwnerSubsystem())
                                       .GetSignData(Engine::Point3(home.X, home.Y, home.Z));
            if (sign)
            {
                lastText = MessageText(*sign);
                const Engine::Color color = MessageColor(*sign);
                // The message goes to every registered player who has a GUI, wherever they are.
                for (PlayerComponent* player : CircuitWorld::Find<PlayerRegistrySubsystem>(OwnerSubsystem())
                                                   .PlayerComponents())
                    if (player && player->PlayerGui())
                        player->PlayerGui()->DisplaySmallMessage(lastText, color, true, true);
            }
        }
        // Only a call that finds all inputs low rearms the element, so an input held high shows
        // its message once.
        if (high < 1)
            armed = true;
        return false;
    }
}
