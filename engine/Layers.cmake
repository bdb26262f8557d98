# The engine's layers, lowest first. Each layer is one static library; a module's code may include
# headers of its own layer and of the layers below, never above. The engine's CMakeLists builds the
# libraries from this table and the test engine.layers (CheckLayers.cmake) checks every #include.
#   core      the building blocks, the logs and the context's face (it names every service)
#   services  what the scene graph runs on: files, timers, the store, sound
#   scene     the scene graph, its actions and its input
#   stage     what shows the scenes: the scene manager, the renderer, the platform (whose SDL code is a
#             library of its own, engine_platform)
#   skeleton  the skeletal-animation runtime
#   engine    the context's maker (the one place that builds every service) and the umbrella target
#   harness   the deterministic test harness
set(ENGINE_LAYERS core services scene stage skeleton engine harness)
set(ENGINE_LAYER_core base log context)
set(ENGINE_LAYER_services files scheduler store audio)
set(ENGINE_LAYER_scene scene actions input)
set(ENGINE_LAYER_stage director render platform)
set(ENGINE_LAYER_engine)
set(ENGINE_LAYER_skeleton skeleton)
set(ENGINE_LAYER_harness harness)
# Files that sit above their module's layer: the context's maker builds every service.
set(ENGINE_FILE_LAYER_context/Context.cpp engine)
