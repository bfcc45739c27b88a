// The circuit element each circuit block makes of its cell.
#include "game/blocks/circuits/BatteryBlock.h"
#include "game/blocks/circuits/DisplayBlocks.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/blocks/circuits/LampBlock.h"
#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/circuits/StandingCircuitModelBlocks.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/circuits/SwitchedLightModelBlock.h"
#include "game/blocks/circuits/TargetBlock.h"
#include "game/blocks/circuits/WallGaugeBlocks.h"
#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/subsystems/circuits/ClockRandomElements.h"
#include "game/subsystems/circuits/DelayElements.h"
#include "game/subsystems/circuits/GlowDisplayElements.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/subsystems/circuits/LatchCounterElements.h"
#include "game/subsystems/circuits/LevelConverterElements.h"
#include "game/subsystems/circuits/LogicGateElements.h"
#include "game/subsystems/circuits/MemoryBankElements.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/subsystems/circuits/SensorElements.h"
#include "game/subsystems/circuits/SourceElements.h"
#include "game/subsystems/circuits/ToneGeneratorElement.h"
#include "game/subsystems/circuits/TriggerSensorElements.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    // The mounting face is decoded from the cell value and, with the cell's coordinates, tells the
    // element where in the circuit it sits. The caller becomes sole owner of the new element,
    // while the subsystem is only passed on by reference. The method is const and stores nothing
    // in the block, so one block object can serve many cells.
    std::unique_ptr<CircuitElement> NotGateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                       int y, int z) const
    {
        // Asking GetMountingFace instead of masking data bits here keeps the element on the face
        // the block itself reports, even if the block's data layout changes.
        return std::make_unique<NotGateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> AndGateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                       int y, int z) const
    {
        // The value itself is not passed on, so a setting held in its other data bits does not
        // reach the gate's constructor. A gate that needs one would take the value as an extra
        // argument, as the lamp's element does.
        return std::make_unique<AndGateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> OrGateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                      int y, int z) const
    {
        // The pointer to the concrete gate converts to the base pointer on return. That conversion
        // needs the full definition of OrGateElement, so a forward declaration would not be enough
        // here.
        return std::make_unique<OrGateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> XorGateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                       int y, int z) const
    {
        // The face is worked out once, at this call. A later change of the cell's value does not
        // alter the CellFace already built.
        return std::make_unique<XorGateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    // The inverted gate is an element type of its own and not a flag on AndGateElement, so a
    // change to one of the two types here leaves the other block alone.
    std::unique_ptr<CircuitElement> NandGateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                        int y, int z) const
    {
        return std::make_unique<NandGateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> NorGateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                       int y, int z) const
    {
        // The constructor takes the same arguments as the other gates' elements, so naming the
        // wrong gate type here would still compile.
        return std::make_unique<NorGateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> ChainDelayBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                          int y, int z) const
    {
        // Position and face go in, but no delay length, so this call does not choose one.
        return std::make_unique<ChainDelayElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> AdjustableDelayBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        // The adjustable delay is built from the same arguments as the chain delay. The setting is
        // not decoded from the value here, so a change to how it is stored does not touch this
        // method.
        return std::make_unique<AdjustableDelayElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> LatchBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                     int y, int z) const
    {
        // No starting state is passed, unlike the switch, whose element also receives the cell
        // value.
        return std::make_unique<LatchElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> CounterBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                       int y, int z) const
    {
        // No starting count is passed either; the call is the same for a newly placed counter and
        // for one made again for an existing cell.
        return std::make_unique<CounterElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> MemoryBankBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                          int y, int z) const
    {
        // The bank's contents do not travel through this call. Its arguments identify a cell face,
        // so two banks on different faces or in different cells get distinct CellFace values.
        return std::make_unique<MemoryBankElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> TruthTableBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                          int y, int z) const
    {
        // As with the memory bank, the constructor gets the place of the table and not its
        // entries.
        return std::make_unique<TruthTableElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> RealTimeClockBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                             int x, int y, int z) const
    {
        // No time is sampled or handed over at creation.
        return std::make_unique<RealTimeClockElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> RandomGeneratorBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        // No seed is supplied from the block or the cell, so the arguments alone give two
        // generators nothing but their place to differ by.
        return std::make_unique<RandomGeneratorElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    // The two converters are separate element types with identical constructor arguments. Swapping
    // them between this method and the one below would compile and reverse the direction of both
    // blocks.
    std::unique_ptr<CircuitElement> DigitalToAnalogBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        return std::make_unique<DigitalToAnalogElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> AnalogToDigitalBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        return std::make_unique<AnalogToDigitalElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> ToneGeneratorBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                             int x, int y, int z) const
    {
        // The generator gets no pitch or volume from the block, just its cell and face.
        return std::make_unique<ToneGeneratorElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    // The value is ignored because the battery's face is a constant: whatever the cell's data bits
    // hold, the element sits on the same face.
    std::unique_ptr<CircuitElement> BatteryBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                       int y, int z) const
    {
        (void)value;
        // Face 4 is one of the two horizontal faces, the ones above 3 that the seven-segment
        // display refuses. Code that looks up this element by face must use 4 too.
        return std::make_unique<BatteryElement>(subsystem, CellFace(x, y, z, 4));
    }

    std::unique_ptr<CircuitElement> LampBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                    int y, int z) const
    {
        // The whole value goes in beside the face, so the constructor can read data bits that the
        // CellFace does not carry. Dropping the argument would leave it with the place alone.
        return std::make_unique<LampElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)), value);
    }

    std::unique_ptr<CircuitElement> SwitchBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                      int y, int z) const
    {
        // The switch's element receives the cell value as it stands at creation, so the value
        // passed in must be the cell's current one and not a stale copy.
        return std::make_unique<SwitchElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)), value);
    }

    std::unique_ptr<CircuitElement> ButtonBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                      int y, int z) const
    {
        // The button passes its value in the same way as the switch, with the face still decoded
        // separately by the block.
        return std::make_unique<ButtonElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)), value);
    }

    std::unique_ptr<CircuitElement> PressurePlateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                             int x, int y, int z) const
    {
        // The plate hands over no value, unlike the switch and the button, so its element starts
        // from the place alone.
        return std::make_unique<PressurePlateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> LedBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                                   int z) const
    {
        // The face is data bits 0-2 and the colour in bits 3-5 is left out. Data 43, which is
        // colour 5 on face 3, gives an element on face 3 with no mention of the colour.
        return std::make_unique<LedElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> LevelLedBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                        int y, int z) const
    {
        // The mounting face is again the low three data bits. There is no palette colour in this
        // block's data to leave out.
        return std::make_unique<LevelLedElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> LevelLampBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                         int y, int z) const
    {
        // The lamp panel masks its data with 7, so data 5 puts the element on face 5.
        return std::make_unique<LevelLampElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> BinaryDisplayBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                             int x, int y, int z) const
    {
        // FaceMask is 7 for this panel: data 42, colour 5 on face 2, makes an element on face 2.
        return std::make_unique<BinaryDisplayElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> SevenSegmentDisplayBlock::CreateCircuitElement(CircuitSubsystem& subsystem,
                                                                                   int value, int x, int y, int z) const
    {
        // FaceMask is 3 here, so the face is always 0 to 3: data 41, colour 5 on face 1, gives 41
        // & 3 = 1.
        return std::make_unique<SevenSegmentDisplayElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> LightSensorBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                           int x, int y, int z) const
    {
        // A placed sensor's data is just its face, so the mask of 7 in GetMountingFace returns the
        // clicked face unchanged.
        return std::make_unique<LightSensorElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> MotionDetectorBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                              int x, int y, int z) const
    {
        // The motion detector inherits the same face decoding as the light sensor; the element
        // type is what sets the two methods apart.
        return std::make_unique<MotionDetectorElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> TargetBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                      int y, int z) const
    {
        // Just the face is taken from the value; the rest of it is not handed to the target's
        // element.
        return std::make_unique<TargetElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> CellValueTriggerBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                                int x, int y, int z) const
    {
        // The value decoded here is this block's own, used to find its mounting face. No cell
        // value to watch for is passed to the element.
        return std::make_unique<CellValueTriggerElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    std::unique_ptr<CircuitElement> ColumnGaugeBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                           int x, int y, int z) const
    {
        // The face is read straight from data bits 0-1 and not through GetMountingFace, which
        // limits it to the side faces 0 to 3. Data 6 (binary 110) gives face 2, as bit 2 is masked
        // off.
        return std::make_unique<ThermometerElement>(subsystem, CellFace(x, y, z, CellValue::Data(value) & 3));
    }

    std::unique_ptr<CircuitElement> DialGaugeBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x,
                                                                         int y, int z) const
    {
        // The dial uses the same two face bits as the column gauge but makes a humidity element.
        // If the gauges' face bits move, both expressions have to change together.
        return std::make_unique<HumiditySensorElement>(subsystem, CellFace(x, y, z, CellValue::Data(value) & 3));
    }

    std::unique_ptr<CircuitElement> SwitchedLightModelBlock::CreateCircuitElement(CircuitSubsystem& subsystem,
                                                                                  int value, int x, int y, int z) const
    {
        // The face is fixed at 4, as for the battery, yet the value is still needed: it is passed
        // whole so that the element can start from the cell's data.
        return std::make_unique<DataBitActuatorElement>(subsystem, CellFace(x, y, z, 4), value);
    }

    std::unique_ptr<CircuitElement> CircuitPanelBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                            int x, int y, int z) const
    {
        (void)value;
        // This element is placed by cell and not by face, so it takes a point. No face is decoded,
        // which is why the value goes unused.
        return std::make_unique<CellPowerElement>(subsystem, Engine::Point3(x, y, z));
    }

    std::unique_ptr<CircuitElement> MountedTwoStateBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int value,
                                                                               int x, int y, int z) const
    {
        // The two-state block supplies its face through GetMountingFace, and its value is not
        // passed on, so the state at creation is not among the arguments.
        return std::make_unique<OpenStateElement>(subsystem, CellFace(x, y, z, GetMountingFace(value)));
    }

    // Defined on the base class, so a derived block gets this element unless it overrides the
    // method.
    std::unique_ptr<CircuitElement> StandingCircuitModelBlockBase::CreateCircuitElement(CircuitSubsystem& subsystem,
                                                                                        int value, int x, int y,
                                                                                        int z) const
    {
        (void)value;
        // These blocks stand in the cell instead of hanging on a chosen face, so the face is the
        // constant 4 and the data bits have no say in it.
        return std::make_unique<HandlerTriggerElement>(subsystem, CellFace(x, y, z, 4));
    }
} // namespace Game
