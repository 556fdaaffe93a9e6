# The newcomer's commands: `make run` and `make test`. Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
# ccache, when installed, makes rebuilds and fresh clones on the same machine quick.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: deps configure build run test bench fuzz format format-check clean

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTINTARA_WERROR=ON $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./tools/run-app.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 900

bench: build
	@./tools/run-benchmarks.sh $(BUILD)

fuzz:
	@./tools/install-deps.sh fuzz
	@./tools/fuzz.sh

format: deps
	@./tools/format.sh

format-check: deps
	@./tools/format.sh --check

clean:
	rm -rf $(BUILD)
