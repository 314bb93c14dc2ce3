/*
 * Declares plain records with default values and registers their fields by name. The types are
 * local to this file, so other code cannot name them and reaches them through their registered
 * names. They have no methods of their own; the field tables at the end are the only code here
 * that uses the members.
 */
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "vehicle/lines/lines.h"

// The settings that track geometry was generated from. Nothing in the running game acts on them.
namespace Karvo::Levels::Lines {
namespace {

// Like the other kinds derived from Line, it also carries an importance, which starts as High and
// so gives a level-of-detail bias of 0.
struct Carpet final : Line {
    LayerMask mask;
    std::vector<Ref<MeshRenderer>> pads;
    float deep = -0.1f;
    float stepMin = -1;
    float stepMax = -1;
    float maxHeight = 0.05f;
    float randomOffset = 0;
    float fixedOffset = 0;
};

// The beam and the pillar each have their own object, rotation switch and offset. The switches
// start out differently: on for the beam, off for the pillar.
struct Chain final : Line {
    std::vector<Ref<Transform>> elements;
    Vector3 elementOffset;
    float elementLength = 4;
    Ref<Transform> beam;
    bool beamRotate = true;
    Vector3 beamOffset;
    Ref<Transform> pillar;
    bool pillarRotate = false;
    Vector3 pillarOffset;
    float normalOffset = -0.1f;
    int randomSeed = 0;
    bool combineMeshes = false;
};

// An asset rather than a component, so it lives apart from any object and several lines can refer
// to the same one.
struct Contour2D final : Asset {
    std::vector<Vector2> points;
};

struct ContourLine final : Line {
    Ref<Material> material;
    Ref<Contour2D> contour;
    Vector2 offset;
    float maxStep = 1;
    float maxAngle = 5;
    bool graphics = true;
    bool collider = true;
    Ref<PhysicsMaterial> colliderMaterial;
    bool useFixedUV = false;
    Vector2 fixedUV;
    bool useMeshUV = false;
    // A mesh filter, while the field of the same name in Terrace is a mesh renderer. The two
    // references are not interchangeable.
    Ref<MeshFilter> mesh;
    bool fixedUp = false;
    bool edges = false;
};

// Its step starts at 2, whereas the steps of Terrace, ContourLine and Tube start at 1.
struct Pylons final : Line {
    Ref<Transform> source;
    float step = 2;
    bool rotate = true;
    Vector3 offset;
};

struct Terrace final : Line {
    LayerMask groundMask;
    Ref<MeshRenderer> mesh;
    Ref<PhysicsMaterial> colliderMaterial;
    float step = 1;
    // The three defaults are unit directions that have been scaled: 3 to the left, 3 to the right
    // and 2 down, so the two sides start 6 apart.
    Vector3 left = Vector3::Left * 3;
    Vector3 right = Vector3::Right * 3;
    Vector3 down = Vector3::Down * 2;
};

struct Tube final : Line {
    Ref<Material> material;
    float radius = 1;
    int count = 12;
    float maxStep = 1;
    // Twice the default that ContourLine has for its field of the same name.
    float maxAngle = 10;
};

// Derives from Scriptlet directly and not from Line, so it has neither an importance nor a
// level-of-detail bias.
struct Grass final : Scriptlet {
    LayerMask layers;
    // Positive here, while the field of the same name in Carpet starts negative; a value cannot be
    // carried from one to the other without minding the sign.
    float deep = 0.1f;
};

struct MeshReference final : Scriptlet {
    Ref<Mesh> mesh;
};

// A new field needs an entry here as well as its declaration, or it cannot be reached by name. The
// strings are independent of the members: renaming a member leaves the registered name as it was,
// and changing a string breaks whatever looks the field up by it. Importance is missing because it
// is registered with Line itself, in another source file. C++ sets no order between the
// initialisers of separate source files, so nothing here may count on that having happened yet.
const Registration registrations[] = {
    Class<Carpet>("Karvo.Levels.Lines.Carpet")
        .Field("mask", &Carpet::mask)
        .Field("pads", &Carpet::pads)
        .Field("deep", &Carpet::deep)
        .Field("stepMin", &Carpet::stepMin)
        .Field("stepMax", &Carpet::stepMax)
        .Field("maxHeight", &Carpet::maxHeight)
        .Field("randomOffset", &Carpet::randomOffset)
        .Field("fixedOffset", &Carpet::fixedOffset),
    Class<Chain>("Karvo.Levels.Lines.Chain")
        .Field("elements", &Chain::elements)
        .Field("elementOffset", &Chain::elementOffset)
        .Field("elementLength", &Chain::elementLength)
        .Field("beam", &Chain::beam)
        .Field("beamRotate", &Chain::beamRotate)
        .Field("beamOffset", &Chain::beamOffset)
        .Field("pillar", &Chain::pillar)
        .Field("pillarRotate", &Chain::pillarRotate)
        .Field("pillarOffset", &Chain::pillarOffset)
        .Field("normalOffset", &Chain::normalOffset)
        .Field("randomSeed", &Chain::randomSeed)
        .Field("combineMeshes", &Chain::combineMeshes),
    Class<Contour2D>("Karvo.Levels.Lines.Contour2D").Field("points", &Contour2D::points),
    Class<ContourLine>("Karvo.Levels.Lines.ContourLine")
        .Field("material", &ContourLine::material)
        .Field("contour", &ContourLine::contour)
        .Field("offset", &ContourLine::offset)
        .Field("maxStep", &ContourLine::maxStep)
        .Field("maxAngle", &ContourLine::maxAngle)
        .Field("graphics", &ContourLine::graphics)
        .Field("collider", &ContourLine::collider)
        .Field("colliderMaterial", &ContourLine::colliderMaterial)
        .Field("useFixedUV", &ContourLine::useFixedUV)
        .Field("fixedUV", &ContourLine::fixedUV)
        .Field("useMeshUV", &ContourLine::useMeshUV)
        .Field("mesh", &ContourLine::mesh)
        .Field("fixedUp", &ContourLine::fixedUp)
        .Field("edges", &ContourLine::edges),
    Class<Pylons>("Karvo.Levels.Lines.Pylons")
        .Field("source", &Pylons::source)
        .Field("step", &Pylons::step)
        .Field("rotate", &Pylons::rotate)
        .Field("offset", &Pylons::offset),
    Class<Terrace>("Karvo.Levels.Lines.Terrace")
        .Field("groundMask", &Terrace::groundMask)
        .Field("mesh", &Terrace::mesh)
        .Field("colliderMaterial", &Terrace::colliderMaterial)
        .Field("step", &Terrace::step)
        .Field("left", &Terrace::left)
        .Field("right", &Terrace::right)
        .Field("down", &Terrace::down),
    Class<Tube>("Karvo.Levels.Lines.Tube")
        .Field("material", &Tube::material)
        .Field("radius", &Tube::radius)
        .Field("count", &Tube::count)
        .Field("maxStep", &Tube::maxStep)
        .Field("maxAngle", &Tube::maxAngle),
    Class<Grass>("Karvo.Levels.Lines.Grass").Field("layers", &Grass::layers).Field("deep", &Grass::deep),
    Class<MeshReference>("Karvo.Levels.Lines.MeshReference").Field("mesh", &MeshReference::mesh),
};

} // namespace
} // namespace Karvo::Levels::Lines
