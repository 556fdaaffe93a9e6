# The newcomer's commands: `make run` and `make test`. Both install missing Debian packages first.
# SANITIZE=1 builds and tests under AddressSanitizer and UBSan in its own folder.
SANITIZE ?=
BUILD ?= $(if $(SANITIZE),build-asan,build)
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
# ccache, when installed, makes rebuilds and fresh clones on the same machine quick.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The software GL driver frees some of LLVM's allocations with the wrong call and must stay loaded to exit.
ASAN_OPTIONS = alloc_dealloc_mismatch=0:detect_odr_violation=0

.PHONY: deps configure build run test bench fuzz format format-check clean

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTINTARA_WERROR=ON $(if $(SANITIZE),-DTINTARA_SANITIZE=ON) $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./tools/run-app.sh $(BUILD)

test: build
	@cd $(BUILD) && $(if $(SANITIZE),ASAN_OPTIONS=$(ASAN_OPTIONS) LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitizer/lsan.supp UBSAN_OPTIONS=print_stacktrace=1) ctest -j $(JOBS) --output-on-failure --timeout 900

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
